// The side panel's user-visible texts (GBK in the Windows build).
#pragma once

namespace roomtext {

const char kEveryone[] = "所有人";
const char kUserEntered[] = "%s进来了";
const char kUserLeft[] = "%s离开了";
const char kUserDropped[] = "%s断线了";
const char kUserReturned[] = "%s断线后重新回来了";
const char kMyPing[] = "我的网络是连通的，网络延时 = %u";
const char kUserPing[] = "%s的网络是连通的，网络延时 = %u";
const char kMyPingToo[] = "我的网络也是连通的，网络延时 = %u";
const char kSeatRefused[] = "此桌有人不欢迎您，所以不能入座！";
const char kKickedBy[] = "桌主%s将您踢出房间！";
const char kKicked[] = "桌主将您踢出房间";

}  // namespace roomtext
