// The overlay: texture buttons as a state machine, and the display's texts
// and pieces where the game's values put them.
#include "Overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ISeatUser.h"
#include "IUserCollection.h"
#include "RecordingGl.h"
#include "TextureButton.h"

namespace {

// Drives CTextureButton with mouse messages and DrawOverlay with a filled OverlayInput, then
// checks button state or the recorded GL calls. At packs a point as the messages carry it, x in
// the low 16 bits and y in the high 16. Overlay tests start from a Table, change a few inputs and
// call Draw, which runs the overlay and lets Texts fold colour, position and render calls into
// Drawn records. Colour and raster position persist between calls, so a text takes the last ones
// set before it. Fake seat users supply the online cases.
LPARAM At(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | static_cast<uint16_t>(x));
}

// Records the ids it receives. It can also disable a button from inside the callback, while that
// button's HandleMouse is still running.
struct Owner : IButtonOwner {
    std::vector<int> commands;
    // Null means that commands are recorded and nothing else happens.
    CTextureButton* disableOnCommand = nullptr;
    void OnButtonCommand(int id, CTextureButton* b) override {
        commands.push_back(id);
        if (disableOnCommand)
            disableOnCommand->Enable(0);
    }
};

// Distinct ids make the chosen texture visible in the recorded bind. The order is normal, pressed,
// hover, disabled, as the drawing test below shows.
const uint32_t kButtonTextures[4] = {71, 72, 73, 74};

TEST(TextureButton, FollowsTheMouseAndSendsOneCommandPerClickInside) {
    struct Step {
        UINT message;
        int x, y;
        // The result is 1 while the pointer is inside and also for the one message that ends
        // tracking outside. A further move outside returns 0.
        int result, state, tracking;
    };
    // The button covers x 30 to 93 and y 0 to 31, since 30 + 64 and 0 + 32 are already outside.
    // Dragging out drops the press, so a release back inside sends no command. After a click the
    // state is normal rather than hover, although the pointer is still over the button.
    const struct {
        const char* what;
        std::vector<Step> steps;
        size_t commands;
    } cases[] = {
        {"click inside", {{kWmMouseMove, 40, 10, 1, BUTTON_HOVER, 1}, {kWmLButtonDown, 40, 10, 1, BUTTON_PRESSED, 1},
                          {kWmLButtonUp, 41, 11, 1, BUTTON_NORMAL, 0}}, 1},
        {"press inside, release outside", {{kWmLButtonDown, 40, 10, 1, BUTTON_PRESSED, 1},
                                           {kWmLButtonUp, 200, 10, 1, BUTTON_NORMAL, 0}}, 0},
        {"drag out then back", {{kWmLButtonDown, 40, 10, 1, BUTTON_PRESSED, 1},
                                {kWmMouseMove, 200, 200, 1, BUTTON_NORMAL, 0},
                                {kWmLButtonUp, 40, 10, 1, BUTTON_NORMAL, 0}}, 0},
        {"hover and leave", {{kWmMouseMove, 30, 0, 1, BUTTON_HOVER, 1}, {kWmMouseMove, 31, 1, 1, BUTTON_HOVER, 1},
                             {kWmMouseMove, 94, 0, 1, BUTTON_NORMAL, 0}, {kWmMouseMove, 500, 5, 0, BUTTON_NORMAL, 0}}, 0},
        {"edges: right and bottom are outside", {{kWmMouseMove, 93, 31, 1, BUTTON_HOVER, 1},
                                                 {kWmMouseMove, 93, 32, 1, BUTTON_NORMAL, 0},
                                                 {kWmLButtonDown, 29, 5, 0, BUTTON_NORMAL, 0}}, 0},
        {"other messages", {{0x0203, 40, 10, 0, BUTTON_NORMAL, 0}, {0x0100, 40, 10, 0, BUTTON_NORMAL, 0}}, 0},
    };
    for (const auto& c : cases) {
        Owner owner;
        CTextureButton b;
        // A new button for each case keeps state and tracking from leaking into the next one.
        b.Init(&owner, 2, kButtonTextures, 30, 0, 64, 32);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(b.HandleMouse(s.message, 0, At(s.x, s.y)), s.result) << c.what << " step " << i;
            EXPECT_EQ(b.m_state, s.state) << c.what << " step " << i;
            EXPECT_EQ(b.m_tracking, s.tracking) << c.what << " step " << i;
        }
        EXPECT_EQ(owner.commands.size(), c.commands) << c.what;
        // The guard avoids indexing an empty vector in the cases that expect no command.
        if (c.commands) {
            EXPECT_EQ(owner.commands[0], 2);
        }
    }
}

TEST(TextureButton, DisabledButtonsIgnoreTheMouseAndLookDisabled) {
    Owner owner;
    CTextureButton b;
    b.Init(&owner, 0, kButtonTextures, 30, 0, 64, 32);
    // The expected results, 1 here and 0 when it is enabled again below, equal the flag as it was
    // before each call.
    EXPECT_EQ(b.Enable(0), 1);
    EXPECT_EQ(b.HandleMouse(kWmLButtonDown, 0, At(40, 10)), 0);
    EXPECT_EQ(b.HandleMouse(kWmLButtonUp, 0, At(40, 10)), 0);
    EXPECT_TRUE(owner.commands.empty());
    RecordingGl gl;
    b.Draw(gl);
    EXPECT_EQ(gl.Matching("BindTexture"), (std::vector<std::string>{"BindTexture(3553,74)"}));
    EXPECT_EQ(b.Enable(1), 0);
    gl.Clear();
    b.Draw(gl);
    EXPECT_EQ(gl.Matching("BindTexture"), (std::vector<std::string>{"BindTexture(3553,71)"}));

    // A click whose command disables the button leaves it looking disabled.
    owner.disableOnCommand = &b;
    // The release sends the command, and the owner disables the button inside that callback.
    // HandleMouse must not put the state back to normal afterwards, or the button would look
    // usable while it ignores clicks.
    b.HandleMouse(kWmLButtonDown, 0, At(40, 10));
    b.HandleMouse(kWmLButtonUp, 0, At(40, 10));
    EXPECT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(b.m_state, BUTTON_DISABLED);

    // Init again (a resize) keeps state and flags.
    b.Init(&owner, 0, kButtonTextures, 30, 340, 64, 32);
    EXPECT_EQ(b.m_enabled, 0);
    // The new top is 340 and the height 32, so the bottom is 372: the rectangle moves while the
    // disabled flag stays.
    EXPECT_EQ(b.m_rect.bottom, 372);
    gl.Clear();
    // A hidden button makes no GL call at all, not even a bind.
    b.m_visible = 0;
    b.Draw(gl);
    EXPECT_TRUE(gl.calls.empty());
}

TEST(TextureButton, DrawsAQuadWithTheStatesTexture) {
    // State 9 is none of the known ones and must bind texture 0 instead of reading past the four
    // ids.
    const struct {
        int state;
        std::string texture;
    } cases[] = {{BUTTON_PRESSED, "72"}, {BUTTON_NORMAL, "71"}, {BUTTON_HOVER, "73"}, {BUTTON_DISABLED, "74"}, {9, "0"}};
    for (const auto& c : cases) {
        CTextureButton b;
        // A null owner will do here because no mouse message is sent.
        b.Init(nullptr, 1, kButtonTextures, 94, 708, 64, 32);
        b.m_state = c.state;
        RecordingGl gl;
        b.Draw(gl);
        // The corners are 94 + 64 = 158 and 708 + 32 = 740. The t coordinate is 1 at the smaller y
        // and 0 at the larger one.
        const std::vector<std::string> want = {
            "BindTexture(3553," + c.texture + ")", "Enable(3553)", "Color3f(1,1,1)", "Begin(7)",
            "TexCoord2f(0,1)", "Vertex2f(94,708)", "TexCoord2f(0,0)", "Vertex2f(94,740)",
            "TexCoord2f(1,0)", "Vertex2f(158,740)", "TexCoord2f(1,1)", "Vertex2f(158,708)", "End()",
        };
        EXPECT_EQ(gl.calls, want) << c.state;
    }
}

// One text the overlay drew: where, in which colour.
struct Drawn {
    std::string text;
    // Position and colour keep the recorder's argument text with its brackets, such as "(10,20)",
    // so expected values must be spelled the way %g prints them.
    std::string at;
    std::string colour;
    bool operator==(const Drawn& o) const { return text == o.text && at == o.at && colour == o.colour; }
};

// Walks the calls once and carries the latest colour and position along. Neither is reset after a
// text, so two texts in a row without a new position share one. Color4f is not followed, and "?"
// marks a text drawn before any Color3f.
std::vector<Drawn> Texts(const RecordingGl& gl) {
    std::vector<Drawn> out;
    std::string at, colour = "?";
    for (const std::string& c : gl.calls) {
        if (c.rfind("Color3f", 0) == 0)
            colour = c.substr(7);
        else if (c.rfind("RasterPos2f", 0) == 0)
            at = c.substr(11);
        else if (c.rfind("RenderW(", 0) == 0 || c.rfind("Render(", 0) == 0) {
            size_t open = c.find('(');
            // The length leaves out the name, the opening bracket and the last character:
            // "Render(ab)" has 10 characters with the bracket at 6, so 10 - 6 - 2 = 2 are kept.
            // Brackets within the text survive.
            out.push_back(Drawn{c.substr(open + 1, c.size() - open - 2), at, colour});
        }
    }
    return out;
}

bool Has(const std::vector<Drawn>& texts, const Drawn& d) {
    for (const Drawn& t : texts)
        if (t == d)
            return true;
    return false;
}

// Ignores place and colour, which makes it the stronger check when a text must be absent.
bool HasText(const std::vector<Drawn>& texts, const std::string& text) {
    for (const Drawn& t : texts)
        if (t.text == text)
            return true;
    return false;
}

// Owns the arrays that the input points to. A copied Table would still point into the original, so
// build each one in place.
struct Table {
    PlayerState states[2];
    char names[2][32] = {};
    int inPlay[16];
    uint32_t textures[kOverlayTextures];
    OverlayInput in;
    Table() {
        // With all balls in play no potted ball is drawn, unless a test clears an entry.
        for (int& b : inPlay)
            b = 1;
        // The id gives away the slot: a bind of 216 means textures[16], and 230 means
        // textures[30].
        for (int i = 0; i < kOverlayTextures; ++i)
            textures[i] = 200 + i;
        in.width = 800;
        in.height = 600;
        in.desktopWidth = 1280;
        in.playerStates = states;
        in.playerNames = names;
        in.ballInPlay = inPlay;
        in.textures = textures;
    }
    // The font writes to the same recorder, so texts and GL state keep their order. Texts reads
    // everything recorded so far, so use a new recorder, or clear it, before a second draw.
    std::vector<Drawn> Draw(RecordingGl& gl) {
        RecordingFont font(gl);
        DrawOverlay(gl, font, in);
        return Texts(gl);
    }
};

TEST(Overlay, LocalNamesWithTheShooterInRed) {
    // The left column belongs to the local seat: with seat 1 local and shooting, red is on the
    // left. Seat 7 is treated like seat 0, and shooter 255 matches neither side, so both names
    // stay white.
    const struct {
        int mySeat, shooter;
        const char* leftColour;
        const char* rightColour;
    } cases[] = {{0, 0, "(1,0,0)", "(1,1,1)"}, {0, 1, "(1,1,1)", "(1,0,0)"}, {1, 1, "(1,0,0)", "(1,1,1)"},
                 {7, 0, "(1,0,0)", "(1,1,1)"}, {0, 255, "(1,1,1)", "(1,1,1)"}};
    for (const auto& c : cases) {
        Table t;
        t.in.mySeat = c.mySeat;
        t.in.shooterSeat = c.shooter;
        RecordingGl gl;
        std::vector<Drawn> texts = t.Draw(gl);
        EXPECT_TRUE(Has(texts, Drawn{"左玩家", "(10,20)", c.leftColour})) << c.mySeat << "/" << c.shooter;
        EXPECT_TRUE(Has(texts, Drawn{"右玩家", "(700,20)", c.rightColour})) << c.mySeat << "/" << c.shooter;
        EXPECT_EQ(gl.Matching("FaceSize"), (std::vector<std::string>{"FaceSize(15,72)"}));
    }
}

TEST(Overlay, GroupsAndShotsLeftPerSeat) {
    Table t;
    t.in.gameState = 1;
    t.in.mySeat = 1;
    t.states[1].group = GROUP_SOLIDS;
    // The two seats get different counts, so swapped columns would be noticed.
    t.states[1].shotsLeft = 2;
    t.states[0].group = 5;   // not a group the display knows
    t.states[0].shotsLeft = 1;
    RecordingGl gl;
    std::vector<Drawn> texts = t.Draw(gl);
    // Seat 1 is the local one: the left column.
    EXPECT_TRUE(Has(texts, Drawn{"球型:", "(10,40)", "(1,1,1)"}));
    EXPECT_TRUE(Has(texts, Drawn{"色球", "(50,40)", "(1,1,1)"}));
    EXPECT_TRUE(Has(texts, Drawn{"剩余杆数:", "(10,60)", "(1,1,1)"}));
    EXPECT_TRUE(Has(texts, Drawn{"2", "(80,60)", "(1,1,1)"}));
    EXPECT_FALSE(Has(texts, Drawn{"球型:", "(700,40)", "(1,1,1)"})) << "unknown group: no label";
    EXPECT_TRUE(Has(texts, Drawn{"剩余杆数:", "(700,60)", "(1,1,1)"}));
    // An unknown group removes only the group line. The shots line stays, with its number 70 to
    // the right of the label: 10 + 70 = 80 on the left, 700 + 70 = 770 here.
    EXPECT_TRUE(Has(texts, Drawn{"1", "(770,60)", "(1,1,1)"}));

    const struct {
        uint8_t group;
        const char* text;
    } groups[] = {{GROUP_NONE, "未知"}, {GROUP_SOLIDS, "色球"}, {GROUP_STRIPES, "花球"}};
    for (const auto& g : groups) {
        Table u;
        u.in.gameState = 2;
        u.states[0].group = g.group;
        RecordingGl gl2;
        EXPECT_TRUE(Has(u.Draw(gl2), Drawn{g.text, "(50,40)", "(1,1,1)"})) << g.text;
    }
    // Same defaults as above but without a game state set, so neither column may show the shots
    // label.
    Table waiting;
    RecordingGl gl3;
    EXPECT_FALSE(HasText(waiting.Draw(gl3), "剩余杆数:")) << "nothing before a game";
}

TEST(Overlay, PottedBallsRunLeftFromTheCorner) {
    Table t;
    t.inPlay[3] = 0;
    t.inPlay[9] = 0;
    RecordingGl gl;
    t.Draw(gl);
    std::vector<std::string> v = gl.calls;
    // Returns two opposite corners of the quad drawn after a bind. Coordinates and vertices
    // alternate, so the first vertex is 3 calls after the bind and the third is 7 after. The bound
    // i + 9 keeps the whole quad inside the vector, and an empty result means that no such bind
    // was found.
    auto quadAfter = [&](const std::string& bind) {
        for (size_t i = 0; i + 9 < v.size(); ++i)
            if (v[i] == bind)
                return std::vector<std::string>{v[i + 3], v[i + 7]};
        return std::vector<std::string>{};
    };
    EXPECT_EQ(quadAfter("BindTexture(3553,203)"), (std::vector<std::string>{"Vertex2f(759,498)", "Vertex2f(795,530)"}));
    // Ball 9 is the second one potted, so it sits one width of 36 to the left: 759 - 36 = 723. The
    // slot follows the ball number, the place follows the order.
    EXPECT_EQ(quadAfter("BindTexture(3553,209)"), (std::vector<std::string>{"Vertex2f(723,498)", "Vertex2f(759,530)"}));
    EXPECT_TRUE(quadAfter("BindTexture(3553,204)").empty());
}

TEST(Overlay, PowerBarAndHitMarker) {
    Table t;
    t.in.power = 20;
    t.in.spin = -12;
    RecordingGl gl;
    t.Draw(gl);
    std::vector<std::string> v = gl.calls;
    auto bar = std::find(v.begin(), v.end(), "BindTexture(3553,216)");
    ASSERT_NE(bar, v.end());
    // Skips the bind and the call after it, then takes four pairs of coordinate and vertex. Power
    // 20 fills 100 pixels from x = 5 and half of the texture's width.
    EXPECT_EQ(std::vector<std::string>(bar + 2, bar + 10),
              (std::vector<std::string>{"TexCoord2f(0,1)", "Vertex2f(5,75)", "TexCoord2f(0,0.88)", "Vertex2f(5,90)",
                                        "TexCoord2f(0.5,0.88)", "Vertex2f(105,90)", "TexCoord2f(0.5,1)",
                                        "Vertex2f(105,75)"}));
    auto marker = std::find(v.begin(), v.end(), "BindTexture(3553,230)");
    ASSERT_NE(marker, v.end());
    // The centre is (800 - 75, 600 - 45 + 12) = (725, 567), and 4 to each side gives 721 to 729
    // and 563 to 571. A negative spin moves the marker down.
    EXPECT_EQ(*(marker + 3), "Vertex2f(721,563)") << "8 x 8 around (W-75, H-45-spin)";
    EXPECT_EQ(*(marker + 7), "Vertex2f(729,571)");
}

TEST(Overlay, TextsAreDrawnUntexturedAndButtonsTextured) {
    Table t;
    t.in.gameState = 1;
    t.in.sessionJoined = 1;
    CTextureButton start;
    // The button takes its four ids from the table's own textures, starting at slot 17.
    start.Init(nullptr, 0, t.textures + 17, 30, 540, 64, 32);
    t.in.buttons[0] = &start;
    RecordingGl gl;
    gl.calls.push_back("Enable(3553)");   // as the table's list leaves it
    t.Draw(gl);
    // Replays the enable state over the recorded calls. The Enable pushed before drawing is seen
    // first, so the overlay has to switch texturing off itself before its first text.
    bool textured = false;
    int texts = 0;
    for (const std::string& c : gl.calls) {
        if (c == "Enable(3553)")
            textured = true;
        else if (c == "Disable(3553)")
            textured = false;
        else if (c.rfind("Render", 0) == 0) {
            ++texts;
            // Raster text picks up the current texture when texturing is on, which would spoil its
            // colour.
            EXPECT_FALSE(textured) << c;
        } else if (c.rfind("Vertex2f", 0) == 0 && c != "Vertex2f(5,75)" && c != "Vertex2f(5,90)" &&
                   c != "Vertex2f(207,90)" && c != "Vertex2f(207,75)") {
            EXPECT_TRUE(textured) << c;
        }
    }
    // Makes sure that the loop really met texts; with none drawn, its checks would pass without
    // testing anything.
    EXPECT_GT(texts, 8);
    EXPECT_FALSE(textured) << "texturing is off after the display";
}

TEST(Overlay, KeyHintsFollowTheDesktopWidth) {
    for (int desktop : {1024, 1280}) {
        Table t;
        t.in.desktopWidth = desktop;
        RecordingGl gl;
        std::vector<Drawn> texts = t.Draw(gl);
        // At 1024 the first line starts at 250 and the other two at 295, while at 1280 all three
        // start at 350. The window stays 800 wide in both cases, so only the desktop width can
        // cause the shift.
        const char* x1 = desktop == 1024 ? "(250," : "(350,";
        const char* x2 = desktop == 1024 ? "(295," : "(350,";
        EXPECT_TRUE(Has(texts, Drawn{"注意: 按下鼠标右键不放同时移动鼠标即可旋转球桌,", std::string(x1) + "550)", "(1,1,1)"}));
        EXPECT_TRUE(Has(texts, Drawn{"也可用键盘: 'A' 左转, 'D' 右转", std::string(x2) + "570)", "(1,1,1)"}));
        EXPECT_TRUE(Has(texts, Drawn{"'F2' 切到顶视图, 'F3'切换回原来的视图", std::string(x2) + "590)", "(1,1,1)"}));
    }
}

// A seat user with a state and the two questions the overlay asks.
struct FakeSeatUser : ISeatUser {
    // By default an active player in state 2, so a test sets only what differs.
    BOOL active = TRUE, player = TRUE;
    DWORD state = 2;
    // Counts GetState calls, so a test can check how often the overlay asks.
    int stateCalls = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The counts are fixed because these objects live on the test's stack and must not be deleted
    // by a Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetUserRecord(UserSlot*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetUserData1(int) override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetUserData1(int*) override { return 0; }
    HRESULT STDMETHODCALLTYPE SetUserData2(int) override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetUserData2(int*) override { return 0; }
    HRESULT STDMETHODCALLTYPE SetUserData3(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserData3(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLookers(IUserCollection**) override { return E_NOTIMPL; }
    BOOL STDMETHODCALLTYPE IsActive() override { return active; }
    BOOL STDMETHODCALLTYPE IsPlayer() override { return player; }
    HRESULT STDMETHODCALLTYPE SetState(DWORD s) override { state = s; return S_OK; }
    // Gives the state as the return value and leaves the pointer argument alone, so a caller that
    // reads the argument gets nothing from this fake.
    DWORD STDMETHODCALLTYPE GetState(DWORD*) override { ++stateCalls; return state; }
    HRESULT STDMETHODCALLTYPE SetLookOnAllowed(int) override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetLookOnAllowed(int*) override { return 0; }
    WORD STDMETHODCALLTYPE GetUserId(WORD*) override { return 0; }
    int STDMETHODCALLTYPE GetSeat(signed char*) override { return 0; }
    HRESULT STDMETHODCALLTYPE GetName(char*) override { return E_NOTIMPL; }
    WORD STDMETHODCALLTYPE GetUserAttr(WORD*) override { return 0; }
    DWORD STDMETHODCALLTYPE GetDetailValue(DWORD*) override { return 0; }
    HRESULT STDMETHODCALLTYPE GetClubName(char*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStats(UserStats*) override { return E_NOTIMPL; }
    BOOL STDMETHODCALLTYPE IsLeaving() override { return FALSE; }
};

struct FakeSeats : IUserCollection {
    // A null entry is an empty seat, for which Item fails.
    FakeSeatUser* seats[2] = {};
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Next(int, ISeatUser**, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Skip(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IUserCollection**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResetIterator() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNext(ISeatUser**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Item(int index, ISeatUser** out) override {
        // On failure the out pointer is not written, so a caller has to test the result before
        // using it.
        if (index < 0 || index > 1 || !seats[index])
            return E_INVALIDARG;
        *out = seats[index];
        return S_OK;
    }
    int STDMETHODCALLTYPE Count() override { return 2; }
    HRESULT STDMETHODCALLTYPE FindById(WORD, ISeatUser**) override { return E_FAIL; }
    int STDMETHODCALLTYPE CountActive() override { return 2; }
};

TEST(Overlay, OnlineNamesOfActiveSeatsOnly) {
    Table t;
    FakeSeatUser me, other;
    FakeSeats seats;
    seats.seats[0] = &me;
    seats.seats[1] = &other;
    t.in.myPlayer = &me;
    t.in.players = &seats;
    t.in.shooterSeat = 1;
    std::strcpy(t.names[0], "alice");
    std::memset(t.names[1], 'b', 32);   // no terminator: read as 32 bytes
    RecordingGl gl;
    std::vector<Drawn> texts = t.Draw(gl);
    EXPECT_TRUE(Has(texts, Drawn{"alice", "(10,20)", "(1,1,1)"}));
    EXPECT_TRUE(Has(texts, Drawn{std::string(32, 'b'), "(700,20)", "(1,0,0)"}));
    // One draw asks the other seat for its state exactly once.
    EXPECT_EQ(other.stateCalls, 1);

    other.active = FALSE;
    RecordingGl gl2;
    texts = t.Draw(gl2);
    EXPECT_FALSE(HasText(texts, std::string(32, 'b')));
    // An empty seat must not bring back the local name: online, the right side simply has no text.
    seats.seats[1] = nullptr;
    RecordingGl gl3;
    texts = t.Draw(gl3);
    EXPECT_TRUE(HasText(texts, "alice"));
    EXPECT_FALSE(HasText(texts, "右玩家"));
}

TEST(Overlay, StateTextByGameStateAndSeat) {
    // Onlookers read about the left or right player, players about their own side or the opponent.
    // In state 0 the seat state decides for a player: 4 shows the text for waiting on the
    // opponent, 2 the one asking to press start. States 3 and 4 share a text, and the x position
    // shifts with the text chosen.
    const struct {
        int state;
        bool player;
        DWORD seatState;
        bool mine;
        const char* text;
        const char* at;
    } cases[] = {
        {0, false, 2, true, "等待玩家加入...", "(370,30)"},
        {0, true, 4, true, "等待对方开始", "(370,30)"},
        {0, true, 2, true, "请按开始加入...", "(370,30)"},
        {1, false, 2, true, "等左方玩家开球", "(370,30)"},
        {1, false, 2, false, "等右方玩家开球", "(370,30)"},
        {1, true, 2, true, "等我方开球", "(380,30)"},
        {1, true, 2, false, "等对方开球", "(380,30)"},
        {2, false, 2, true, "等左方玩家放球", "(380,30)"},
        {2, false, 2, false, "等右方玩家放球", "(380,30)"},
        {2, true, 2, true, "等我方放球", "(380,30)"},
        {2, true, 2, false, "等对方放球", "(380,30)"},
        {3, true, 2, true, "等待回应...", "(390,30)"},
        {4, false, 2, false, "等待回应...", "(390,30)"},
        {5, true, 2, true, "请按开始加入...", "(380,40)"},
    };
    for (const auto& c : cases) {
        Table t;
        FakeSeatUser me;
        me.player = c.player;
        me.state = c.seatState;
        FakeSeats seats;
        seats.seats[0] = &me;
        t.in.myPlayer = &me;
        t.in.players = &seats;
        t.in.sessionJoined = 1;
        t.in.gameState = c.state;
        // The local user sits in seat 0, so shooter 0 makes it the local side's turn and 1 the
        // opponent's.
        t.in.shooterSeat = c.mine ? 0 : 1;
        t.in.shotClock = 12;
        RecordingGl gl;
        EXPECT_TRUE(Has(t.Draw(gl), Drawn{c.text, c.at, "(1,1,1)"})) << c.state << " " << c.text;
    }
    Table notJoined;
    notJoined.in.gameState = 3;
    RecordingGl gl;
    EXPECT_FALSE(HasText(notJoined.Draw(gl), "等待回应...")) << "only in a joined session";
}

TEST(Overlay, ClocksShowSecondsOutOfThirty) {
    // Values below 30 show as two digits. Exactly 30 shows the timeout text, which differs between
    // states 1 and 2, and 31 shows the waiting text.
    const struct {
        int state, shotClock;
        const char* text;
        const char* at;
    } cases[] = {
        {1, 7, "07/30", "(392,50)"},   {1, 29, "29/30", "(392,50)"},
        {1, 30, "超时,电脑自动击球", "(365,50)"}, {2, 30, "超时,电脑自动放球", "(365,50)"},
        {1, 31, "等待回应...", "(390,50)"}, {2, 0, "00/30", "(392,50)"},
    };
    for (const auto& c : cases) {
        Table t;
        t.in.sessionJoined = 1;
        t.in.gameState = c.state;
        t.in.shotClock = c.shotClock;
        RecordingGl gl;
        EXPECT_TRUE(Has(t.Draw(gl), Drawn{c.text, c.at, "(1,1,1)"})) << c.shotClock;
    }
    // The start clock needs a nonzero timer and a countdown below 30: 29 is still shown, 30 is
    // not.
    const struct {
        unsigned timer;
        int countdown;
        const char* text;   // nullptr: no start clock
    } starts[] = {{5, 9, "09/30"}, {5, 10, "10/30"}, {5, 29, "29/30"}, {5, 30, nullptr}, {0, 9, nullptr}};
    for (const auto& s : starts) {
        Table t;
        t.in.sessionJoined = 1;
        t.in.startTimer = s.timer;
        t.in.startCountdown = s.countdown;
        RecordingGl gl;
        std::vector<Drawn> texts = t.Draw(gl);
        bool anyClock = false;
        // Looks for "/30" in any text, since a case without a clock has no exact string to search
        // for.
        for (const Drawn& d : texts)
            anyClock = anyClock || d.text.find("/30") != std::string::npos;
        if (s.text) {
            EXPECT_TRUE(Has(texts, Drawn{s.text, "(392,50)", "(1,1,1)"})) << s.countdown;
        } else {
            EXPECT_FALSE(anyClock) << s.timer << "/" << s.countdown;
        }
    }
}

}  // namespace
