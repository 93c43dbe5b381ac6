# Sources of the chat core's client side: markup effects and their HTML,
# chat packets, channels and their manager, emotion-language phrases.
target_sources(chat_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoundedText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatChannelManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatPacket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemberSets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhraseStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/BreakEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/ColorEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/EmotionEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/FlashEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/ImageEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/LinkEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/TagEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects/WrapEffect.cpp)
