/*
 * Draws the flat layer over the 3D scene: player names, shot counts, state messages, power bar,
 * ball icons and buttons. DrawOverlay sets up pixel coordinates with y running down, calls
 * DrawStateText and DrawPanel inside them, and restores the matrices at the end. Texturing is
 * switched off for text and on for images, so the order of the drawing steps matters. Everything
 * shown comes from OverlayInput, whose optional pointers are tested before use.
 */
#include "Overlay.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AnsiToWide.h"
#include "IFont.h"
#include "IGl.h"
#include "ISeatUser.h"
#include "IUserCollection.h"
#include "TextureButton.h"

namespace {

const int kFaceSize = 15;
const int kFontResolution = 72;
const int kNameBytes = 32;
const DWORD kSeatReadyState = 4;
// The frame in DrawPanel is 202 pixels wide, so a power of 40 fills it to within 2 pixels.
const float kPowerPixelsPerUnit = 5.0f;
const int kIconSize = 36;

// The raster position takes the colour current at this moment, so callers set Color3f first.
void Text(IGl& gl, IFont& font, float x, float y, const wchar_t* text) {
    gl.RasterPos2f(x, y);
    font.Render(text);
}

void Text(IGl& gl, IFont& font, float x, float y, const char* text) {
    gl.RasterPos2f(x, y);
    font.Render(text);
}

// The caller must have texturing enabled. Texture t = 1 goes to the top edge, and the corners run
// counter-clockwise on screen, which is GL's default front face.
void Quad(IGl& gl, uint32_t texture, float left, float top, float right, float bottom) {
    gl.BindTexture(kGlTexture2D, texture);
    gl.Begin(kGlQuads);
    gl.TexCoord2f(0, 1);
    gl.Vertex2f(left, top);
    gl.TexCoord2f(0, 0);
    gl.Vertex2f(left, bottom);
    gl.TexCoord2f(1, 0);
    gl.Vertex2f(right, bottom);
    gl.TexCoord2f(1, 1);
    gl.Vertex2f(right, top);
    gl.End();
}

// Without a texture table this yields 0, GL's default texture.
uint32_t Texture(const OverlayInput& in, int index) {
    return in.textures ? in.textures[index] : 0;
}

// The result is used as an index and in 1 - mySeat, so it has to be 0 or 1.
int MySeat(const OverlayInput& in) {
    return in.mySeat == 1 ? 1 : 0;   // any other seat reads as 0
}

// "0%d/30" below ten, "%d/30" otherwise.
void Clock(IGl& gl, IFont& font, float x, float y, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, value < 10 ? "0%d/30" : "%d/30", value);
    Text(gl, font, x, y, buf);
}

}  // namespace

// Saves both matrices and must be paired with EndOverlay2D. The shift and the flip together map y
// to height - y: in a window 600 high, y = 20 lands 580 above the bottom edge, so y counts down
// from the top.
void BeginOverlay2D(IGl& gl, int width, int height) {
    gl.MatrixMode(kGlProjection);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Ortho2D(0, width, 0, height);
    gl.Scalef(1, -1, 1);
    gl.Translatef(0, -static_cast<float>(height), 0);
    gl.MatrixMode(kGlModelview);
    gl.PushMatrix();
    gl.LoadIdentity();
}

// Each stack is popped under its own mode; modelview goes last and so stays selected for the scene
// code.
void EndOverlay2D(IGl& gl) {
    gl.MatrixMode(kGlProjection);
    gl.PopMatrix();
    gl.MatrixMode(kGlModelview);
    gl.PopMatrix();
}

void DrawOverlay(IGl& gl, IFont& font, const OverlayInput& in) {
    const int W = in.width;
    const int mySeat = MySeat(in);
    BeginOverlay2D(gl, in.width, in.height);
    // Bitmap text is drawn with texturing off: its fragments would otherwise
    // take their colours from whatever texture is bound.
    gl.Disable(kGlTexture2D);
    gl.Color3f(1, 1, 1);
    font.FaceSize(kFaceSize, kFontResolution);

    // Names: the local seat on the left, the one to shoot in red.
    const int seats[2] = {mySeat, 1 - mySeat};
    // The right-hand column starts 100 pixels from the window's edge.
    const float nameX[2] = {10.0f, float(W - 100)};
    std::wstring name;
    for (int side = 0; side < 2; ++side) {
        int seat = seats[side];
        if (seat == in.shooterSeat)
            gl.Color3f(1, 0, 0);
        else
            gl.Color3f(1, 1, 1);
        // With a local player the real names are drawn, and a seat that is empty or inactive stays
        // blank. Without one, both sides get a generic left or right label.
        if (in.myPlayer) {
            ISeatUser* user = nullptr;
            if (!in.players || FAILED(in.players->Item(seat, &user)) || !user)
                continue;
            user->GetState(nullptr);
            if (!user->IsActive() || !in.playerNames)
                continue;
            // The extra zeroed byte terminates a name that fills all 32 bytes. The copy reads 32
            // bytes whatever the name's length, so each entry must be at least that long.
            char bounded[kNameBytes + 1] = {};
            std::memcpy(bounded, in.playerNames[seat], kNameBytes);
            AnsiToWide(bounded, name);
            Text(gl, font, nameX[side], 20, name.c_str());
        } else {
            Text(gl, font, nameX[side], 20, side == 0 ? L"左玩家" : L"右玩家");
        }
    }

    // The loop may have ended on the shooter's red.
    gl.Color3f(1, 1, 1);
    if (in.gameState > 0 && in.playerStates) {
        for (int seat = 0; seat < 2; ++seat) {
            const bool left = seat == mySeat;
            const PlayerState& p = in.playerStates[seat];
            // A group value outside these three gives null, and the group line is left out.
            const wchar_t* group = p.group == GROUP_NONE ? L"未知"
                                 : p.group == GROUP_SOLIDS ? L"色球"
                                 : p.group == GROUP_STRIPES ? L"花球" : nullptr;
            if (group) {
                Text(gl, font, left ? 10.0f : float(W - 100), 40, L"球型:");
                Text(gl, font, left ? 50.0f : float(W - 60), 40, group);
            }
            Text(gl, font, left ? 10.0f : float(W - 100), 60, L"剩余杆数:");
            char shots[16];
            std::snprintf(shots, sizeof shots, "%d", p.shotsLeft);
            Text(gl, font, left ? 80.0f : float(W - 30), 60, shots);
        }
    }
    // Drawn before the panel, while texturing is still off.
    if (in.sessionJoined)
        DrawStateText(gl, font, in);
    DrawPanel(gl, font, in);
    EndOverlay2D(gl);
}

// Expects the projection from BeginOverlay2D. It switches texturing as it goes and leaves it off.
void DrawPanel(IGl& gl, IFont& font, const OverlayInput& in) {
    const float W = float(in.width), H = float(in.height);
    gl.Enable(kGlTexture2D);
    gl.Color3f(1, 1, 1);

    // Power bar: the left part p of the image's top band.
    const float p = in.maxPower != 0 ? in.power / in.maxPower : 0.0f;
    // The bar uncovers the image instead of stretching it, since texture and width grow together:
    // power 20 of 40 shows the left half over 100 pixels, ending at x = 105.
    const float barEnd = 5 + kPowerPixelsPerUnit * in.power;
    gl.BindTexture(kGlTexture2D, Texture(in, kOverlayPowerBar));
    gl.Begin(kGlQuads);
    gl.TexCoord2f(0, 1);
    gl.Vertex2f(5, 75);
    gl.TexCoord2f(0, 0.88f);
    gl.Vertex2f(5, 90);
    gl.TexCoord2f(p, 0.88f);
    gl.Vertex2f(barEnd, 90);
    gl.TexCoord2f(p, 1);
    gl.Vertex2f(barEnd, 75);
    gl.End();

    // The frame is plain lines, which would otherwise be coloured by the bound bar texture.
    gl.Disable(kGlTexture2D);
    gl.LineWidth(2.5f);
    gl.Begin(kGlLineLoop);
    gl.Vertex2f(5, 75);
    gl.Vertex2f(5, 90);
    gl.Vertex2f(207, 90);
    gl.Vertex2f(207, 75);
    gl.End();
    gl.LineWidth(1);
    gl.Enable(kGlTexture2D);

    // The balls off the table, from the bottom-right corner leftwards.
    float x = W - 5;
    // The ball number is also its texture index. x moves only when an icon is drawn, so balls
    // still in play leave no gaps: at width 1024 the first icon spans 983 to 1019 and the next 947
    // to 983.
    for (int i = 0; i < 16 && in.ballInPlay; ++i) {
        if (in.ballInPlay[i])
            continue;
        Quad(gl, Texture(in, i), x - kIconSize, H - 102, x, H - 70);
        x -= kIconSize;
    }

    Quad(gl, Texture(in, kOverlayCueTip), W - 100, H - 70, W - 50, H - 20);
    // Starts from the centre of the cue tip image; y runs down, so a spin of 10 puts the marker 10
    // pixels higher.
    const float mx = W - 75, my = H - 45 - in.spin;
    Quad(gl, Texture(in, kOverlayHitMarker), mx - 4, my - 4, mx + 4, my + 4);

    gl.Disable(kGlTexture2D);
    gl.Color3f(1, 1, 1);
    // The integer division keeps text on whole pixels: a width of 801 gives 400.
    const float half = float(in.width / 2);
    const bool wide = in.desktopWidth == 1024;
    Text(gl, font, wide ? half - 150 : half - 50, H - 50, L"注意: 按下鼠标右键不放同时移动鼠标即可旋转球桌,");
    Text(gl, font, wide ? half - 105 : half - 50, H - 30, L"也可用键盘: 'A' 左转, 'D' 右转");
    Text(gl, font, wide ? half - 105 : half - 50, H - 10, L"'F2' 切到顶视图, 'F3'切换回原来的视图");

    // Null button slots are skipped.
    gl.Enable(kGlTexture2D);
    for (const CTextureButton* b : in.buttons)
        if (b)
            b->Draw(gl);
    gl.Disable(kGlTexture2D);
}

// Needs the overlay projection and texturing off, since it sets only the colour itself.
void DrawStateText(IGl& gl, IFont& font, const OverlayInput& in) {
    const float half = float(in.width / 2);
    gl.Color3f(1, 1, 1);
    if (in.startTimer != 0 && in.startCountdown < 30)
        Clock(gl, font, half - 8, 50, in.startCountdown);

    // A null local player counts as an onlooker, who gets left and right wording instead of ours
    // and theirs.
    const bool player = in.myPlayer && in.myPlayer->IsPlayer();
    // An onlooker whose seat reads as 0 sees seat 0 on the left, so this also tells which side is
    // to shoot.
    const bool mine = in.shooterSeat == MySeat(in);
    switch (in.gameState) {
    case 0:
        if (!player)
            Text(gl, font, half - 30, 30, L"等待玩家加入...");
        else if (in.myPlayer->GetState(nullptr) == kSeatReadyState)
            Text(gl, font, half - 30, 30, L"等待对方开始");
        else
            Text(gl, font, half - 30, 30, L"请按开始加入...");
        break;
    case 1:
        if (!player)
            Text(gl, font, half - 30, 30, mine ? L"等左方玩家开球" : L"等右方玩家开球");
        else
            Text(gl, font, half - 20, 30, mine ? L"等我方开球" : L"等对方开球");
        break;
    case 2:
        if (!player)
            Text(gl, font, half - 20, 30, mine ? L"等左方玩家放球" : L"等右方玩家放球");
        else
            Text(gl, font, half - 20, 30, mine ? L"等我方放球" : L"等对方放球");
        break;
    case 3:
    case 4:
        Text(gl, font, half - 10, 30, L"等待回应...");
        break;
    case 5:
        Text(gl, font, half - 20, 40, L"请按开始加入...");
        break;
    // Other states show no message, though the start countdown above may still appear.
    default:
        break;
    }
    // Below 30 the clock shows digits, such as 07/30; exactly 30 announces the timeout, and
    // anything beyond shows the waiting text.
    if (in.gameState == 1 || in.gameState == 2) {
        if (in.shotClock < 30)
            Clock(gl, font, half - 8, 50, in.shotClock);
        else if (in.shotClock == 30)
            Text(gl, font, half - 35, 50, in.gameState == 1 ? L"超时,电脑自动击球" : L"超时,电脑自动放球");
        else
            Text(gl, font, half - 10, 50, L"等待回应...");
    }
}
