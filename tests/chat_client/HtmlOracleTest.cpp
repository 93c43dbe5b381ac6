/*
 * Checks the judge that other tests rely on, by running it over a table of HTML strings with the
 * verdict expected for each. Accepted rows show the tags, attributes and addresses the library
 * writes; refused rows differ by such things as an event attribute, an open quote or another
 * address scheme.
 */
#include "HtmlOracle.h"

#include <gtest/gtest.h>

namespace {

// The judge itself must refuse what a browser would run.
TEST(HtmlOracle, Table) {
    // In the byte rows a lead byte takes the next byte as its partner. Four \xB0 before </b> form
    // two pairs and pass; with three, the last one swallows the < and the row is refused. \x80 and
    // \xFF don't pair.
    struct Case {
        const char* html;
        bool ok;
    } cases[] = {
        {"plain &lt;b&gt; text", true},
        {"<font color=#ff0000>x</font>", true},
        {"<font style='font-size:9pt' color = white>[9:5:3] tom<br></font>", true},
        {"<a style = 'text-decoration:none' href = 'chatsink://user:1007'>tom</a>", true},
        {"<a href='http://abc' target=_blank>go</a>", true},
        {"<img src='file://%local_directory%/images/3.gif'>", true},
        {"<marquee height=50 behavior=alternate loop=200 direction=up><marquee behav>x</marquee></marquee>", true},
        {"<script>alert(1)</script>", false},
        {"<font color=red onmouseover=alert(1)>x</font>", false},
        {"<font color='red>x</font>", false},
        {"<font color=re'd>x</font>", false},
        {"<a href='javascript:alert(1)'>x</a>", false},
        {"<a href=' &#106;avascript:alert(1)'>x</a>", false},
        {"<img src='x'>", false},
        {"<font style='x:expression(alert(1))'>x</font>", false},
        {"<b", false},
        {"<font color=red color=blue>", false},
        {"<!-- x -->", false},
        {"</b x>", false},
        // A lead byte pairs with whatever follows it.
        {"<b>\xB0\xA1</b>\xB0\xA1", true},
        {"<b>\xB0\xB0\xB0\xB0</b>", true},
        {"<b>x\xB0</b>", false},
        {"<b>\xB0\xB0\xB0</b>", false},
        {"<a href='http://a\xB0' target=_blank>go</a>", false},
        {"<font color=\"red\xFE\">x</font>", false},
        {"<b>x\xB0>", false},
        {"x\x81", false},
        {"x\xFF<b>\x80<b>", true},
        {"\xB0&lt;", true},
        {"it\xB0's text", true},
    };
    // EXPECT lets the remaining rows run after a failure, and the HTML is printed to tell which
    // row it was.
    for (const Case& c : cases) EXPECT_EQ(JudgeChatHtml(c.html), c.ok) << c.html;
}

}  // namespace
