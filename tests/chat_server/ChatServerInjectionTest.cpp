// Hostile lines through the whole judging and conversion: what the server
// hands over must hold only the effects' own tags and attributes.
#include "CChatServer.h"
#include "ChatFakes.h"
#include "ChatServerFakes.h"
#include "ChatServerWorkload.h"
#include "GbkText.h"
#include "HtmlExport.h"
#include "HtmlOracle.h"
#include "LoneLeadLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sender holds all rights, so the markup is really converted instead of passing through as
// plain text, and there is no word filter to change or refuse a line first.
TEST(ChatServerInjection, DeliveredHtmlIsOnlyTheEffectsOwn) {
    std::vector<std::string> hostile = {
        "<script>alert(1)</script>",
        "<img src=x onerror=alert(1)>",
        "[b]<img src=x onerror=alert(1)>[/b]",
        "[color=red onmouseover=alert(1)]x[/color]",
        "[color=#ff0000' onclick='alert(1)]x[/color]",
        "[color=\"><script>alert(1)</script>]x[/color]",
        "[color=expression(alert(1))]x[/color]",
        Gbk("[超链接=javascript:alert(1)]go[/超链接]"),
        Gbk("[超链接= j a v a s c r i p t :alert(1)]go[/超链接]"),
        Gbk("[超链接=x' onmouseover='alert(1)]go[/超链接]"),
        Gbk("[超链接=http://x\" onmouseover=\"alert(1)]go[/超链接]"),
        Gbk("[超链接=http://x]<b onclick=alert(1)>go</b>[/超链接]"),
        "[img]../../x' onerror='alert(1).gif[/img]",
        "[img]a\\b\\c'\"onerror=alert(1)[/img]",
        "[img]javascript:alert(1)[/img]",
        "[emotion=' onload='alert(1)]x[/emotion]",
        "[size=9' style='x:expression(alert(1))]x[/size]",
        "[FLASH]javascript:alert(1)[/FLASH]",
        "[FLASH]x' onload='alert(1)[/FLASH]",
        Gbk("[滚动]<marquee onstart=alert(1)>[/滚动]"),
        "&sfst;b&sfed;<x>&sfst;/b&sfed;",
        "&lt;script&gt;",
        "\xB0<script>alert(1)</script>",
        "[\xB0]x[/\xB0]<b>",
        "[b][i][u][color=#00ff00][size=9]deep[/size][/color][/u][/i][/b]",
        "[b]" + std::string(1100, '<') + "[/b]",
        "[color=#ff0000]" + std::string(1040, 'x') + "'[/color]",
        std::string(60, '[') + "b]" + std::string(60, ']'),
        "[br]<script>[/br][br]x[/br]",
        "[i]a[/i][i]a[/i]<i onclick=x>",
    };
    // Adds lines built around lone lead bytes, where a byte that begins a two-byte character could
    // hide the markup character after it.
    for (const std::string& line : LoneLeadLines()) hostile.push_back(line);
    CChatTestEnv env;
    CRecordingServerSink sink;
    CChatServer server(&sink, nullptr);
    env.clock.now = 1000;
    AddUserWithAllRights(server, 1, 1, "u");
    // Gets past the five seconds in which a new user's public lines are refused.
    env.clock.Advance(6000);
    ChatTarget targets[2] = {};
    // One public and one private target, since the server applies different refusals to each. Both
    // get the same text, even the lines of over 1000 bytes, and the final count expects both to
    // arrive.
    targets[1].kind = 1;
    int delivered = 0;
    for (const std::string& line : hostile) {
        for (const ChatTarget& t : targets) {
            // Keeps each line out of the sender's 10 s history and the rate windows below their
            // limits: about 16 lines fall within 3 minutes, where 25 long ones would ban the
            // address.
            env.clock.Advance(11000);
            server.OnRecvChatMsg(1, &t, line.c_str(), static_cast<int>(line.size() + 1));
            for (const auto& call : sink.Take()) {
                // Notices are skipped here, but a refused line still shows, because delivered then
                // falls short of the final count.
                if (call.kind != CRecordingServerSink::MSG) continue;
                ++delivered;
                ExportChatHtml("server", call.text);
                std::string why;
                EXPECT_TRUE(JudgeChatHtml(call.text, &why)) << line << "\n => " << call.text << "\n " << why;
            }
        }
    }
    // Every line was judged and delivered, not refused.
    EXPECT_EQ(delivered, 2 * static_cast<int>(hostile.size()));
}
