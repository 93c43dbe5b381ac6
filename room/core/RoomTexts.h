// The side panel's user-visible texts (GBK in the Windows build).
#pragma once

namespace roomtext {

const char kEveryone[] = "所有人";
// The %s takes a narrow char string; printf-style formatting does not convert a wide string or a
// number passed in its place.
const char kUserEntered[] = "%s进来了";
const char kUserLeft[] = "%s离开了";
const char kUserDropped[] = "%s断线了";
const char kUserReturned[] = "%s断线后重新回来了";
const char kMyPing[] = "我的网络是连通的，网络延时 = %u";
// Takes the name first and the unsigned latency second; swapped arguments would make the number be
// read as a pointer.
const char kUserPing[] = "%s的网络是连通的，网络延时 = %u";
const char kMyPingToo[] = "我的网络也是连通的，网络延时 = %u";
const char kSeatRefused[] = "此桌有人不欢迎您，所以不能入座！";
const char kKickedBy[] = "桌主%s将您踢出房间！";
const char kKicked[] = "桌主将您踢出房间";

}  // namespace roomtext

namespace roomtext {

const char kMatchLeaveQuestion[] =
    "比赛就要开始。\r\n如果您确实要离开，请在下一盘比赛开始前回到赛场，否则将被视为认输。\r\n您却是要离开吗？";
const char kMatchLeaveCaption[] = "提示";

}  // namespace roomtext

// The user menu.
namespace roomtext {

const char kMenuTalkTo[] = "与%s交谈";
const char kMenuStopTalk[] = "取消与%s交谈";
const char kMenuCheckMine[] = "检查自己的网络状况";
const char kMenuCheckUser[] = "检查%s的网络状况";
const char kMenuCheckingMine[] = "正在检查自己的网络状况...";
const char kMenuCheckingUser[] = "正在检查%s的网络状况...";
const char kMenuKick[] = "将%s踢出房间";
const char kMenuAllow[] = "允许%s观看";
const char kMenuDeny[] = "不允许%s观看";
const char kMenuClub[] = "所属社团：%s";
// The trailing space here and in the next three texts keeps joined pieces apart; kStatGames has
// none.
const char kStatScore[] = "积分:%d ";
const char kStatWins[] = "胜:%d ";
const char kStatDraws[] = "和:%d ";
const char kStatLosses[] = "失败:%d ";
const char kStatGames[] = "总局数:%d";
// At least four characters with one decimal, and %% yields one percent sign: 7.5 gives " 7.5%" and
// 100.0 gives "100.0%".
const char kRate[] = "%4.1f%%";
// Finished text, not a format: its single percent sign would start a conversion if printf parsed
// it.
const char kNoRate[] = "0.00%";
const char kLevel[] = "级别: ";
const char kWinRate[] = " 胜率: ";
const char kEscapeRate[] = " 逃跑: ";
const char kLatency[] = "网络延时: %d";

// The chat input.
const char kNotConnected[] = "没有与服务器连接";
const char kTooSoon[] = "请爱护公共聊天环境，不要频繁发送";
const char kRepeated[] = "请爱护公共聊天环境，不要不停发送相同消息";

}  // namespace roomtext
