/*
 * Keeps one message in two parallel forms, bracket code for sending and HTML for display. Text,
 * line breaks and pictures each become a pair of pieces that go through Append, which takes both
 * or neither and records the result with Push. Push and Undo move through a ring of whole-message
 * snapshots, and clearing is itself a recorded step. The brackets are converted only when
 * GetResult asks for the line, but Append already measures the converted length.
 */
#include "SpecialEditorCore.h"

#include "ChatEffect.h"
#include "ChatLines.h"
#include "ChatString.h"
#include "EffectRegistry.h"
#include "Gbk.h"
#include "PicturePickerGrid.h"

#include <cstring>
#include <vector>

// First entry of the effect list, and the name ApplyText compares against to mean no effect.
const char kEditorNoEffect[] = "无";

namespace {

// An effect's forms of a piece are built in room enough never to be cut;
// whether the piece fits the message is decided afterwards, as a whole.
enum { kWork = 8192 };

// The sent form of code: its brackets written "&ctst" and "&cted"; a trail
// byte that looks like one belongs to its character.
std::string SentForm(const std::string& code) {
    // A bracket grows from 1 byte to 5, so five times the length plus the terminator is enough
    // even for nothing but brackets: "[b]" gets 16 bytes and uses 12.
    std::vector<char> line(code.size() * 5 + 1, '\0');
    std::memcpy(line.data(), code.c_str(), code.size());
    const int capacity = static_cast<int>(line.size());
    ReplaceAllWhole(line.data(), "[", "&ctst", capacity);
    ReplaceAllWhole(line.data(), "]", "&cted", capacity);
    return line.data();
}

}  // namespace

std::vector<std::string> EditorEffectNames(const CEffectRegistry* registry, const ChatRights* rights) {
    std::vector<std::string> names{kEditorNoEffect};
    if (!registry) return names;
    CChatEffect* effect = nullptr;
    for (MYPOSITION pos = registry->GetFirstPosition(); pos && registry->GetNextEffect(pos, &effect);) {
        if (!effect || !effect->IsDecoration()) continue;
        char name[32] = "";
        effect->GetName(name, sizeof name);
        if (registry->IsEffectAllowed(name, rights)) names.push_back(name);
    }
    return names;
}

// The rights are copied but the registry is kept as a pointer, so it must outlive this object.
CSpecialEditorCore::CSpecialEditorCore(CEffectRegistry* registry, const ChatRights* rights)
    : m_pRegistry(registry), m_rights(rights ? *rights : ChatRights{}), m_undo(EDITOR_UNDO_ENTRIES) {
    for (UndoEntry& e : m_undo) e.code[0] = e.html[0] = '\0';
}

EditorAdd CSpecialEditorCore::ApplyText(const char* typed, const char* effect, std::string* html) {
    if (!typed || !*typed) return EDITOR_EMPTY;
    char text[EDITOR_PIECE_TEXT + 1];
    EscapeAngles(typed, text, sizeof text);

    const std::string codeOpen = "[color=" + ColourText(m_colour) + "][size=" + std::to_string(m_fontSize) + "]" +
                                 (m_bBold ? "[b]" : "") + (m_bItalic ? "[i]" : "") + (m_bUnderline ? "[u]" : "");
    const std::string codeClose =
        std::string(m_bUnderline ? "[/u]" : "") + (m_bItalic ? "[/i]" : "") + (m_bBold ? "[/b]" : "") + "[/size][/color]";
    const std::string htmlOpen = "<font style='font-size:" + std::to_string(m_fontSize) + "pt' color='" + ColourText(m_colour) +
                                 "'>" + (m_bBold ? "<b>" : "") + (m_bItalic ? "<i>" : "") + (m_bUnderline ? "<u>" : "");
    const std::string htmlClose =
        std::string(m_bUnderline ? "</u>" : "") + (m_bItalic ? "</i>" : "") + (m_bBold ? "</b>" : "") + "</font>";

    std::string htmlBody = text, codeBody = text;
    CChatEffect* e = nullptr;
    if (effect && *effect && std::strcmp(effect, kEditorNoEffect) != 0 && m_pRegistry &&
        m_pRegistry->FindEffect(effect, &e) && e) {
        // An effect with a parameter gets the escaped text as that parameter too, so a link's
        // address is its own text.
        const char* param = e->HasParam() ? text : nullptr;
        std::vector<char> h(kWork, '\0'), c(kWork, '\0');
        // A decoration that cannot render leaves the piece plain in both forms.
        if (e->Render(h.data(), param, text, kWork) && h[0]) {
            e->ToCode(c.data(), param, text, kWork);
            // A full buffer counts as possibly cut, and the plain bodies set above then stay: both
            // change together or not at all.
            if (std::strlen(c.data()) < kWork - 1) {
                htmlBody = h.data();
                codeBody = c.data();
            }
        }
    }
    const std::string code = codeOpen + codeBody + codeClose;
    const std::string piece = htmlOpen + htmlBody + htmlClose;
    EditorAdd r = Append(code, piece);
    if (r == EDITOR_ADDED && html) *html = piece;
    return r;
}

EditorAdd CSpecialEditorCore::NewLine(std::string* html) {
    EditorAdd r = Append("[br][/br]", "<br>");
    if (r == EDITOR_ADDED && html) *html = "<br>";
    return r;
}

EditorAdd CSpecialEditorCore::AddPicture(int index, const std::string& dataDir, std::string* html) {
    if (index < 0) return EDITOR_EMPTY;
    const std::string piece =
        "<img src='file://" + FileAddressFolder(dataDir.c_str()) + "/images/" + std::to_string(index + 1) + ".gif'>";
    EditorAdd r = Append(PictureCode(index), piece);
    if (r == EDITOR_ADDED && html) *html = piece;
    return r;
}

EditorAdd CSpecialEditorCore::Append(const std::string& code, const std::string& html) {
    const size_t codeLen = std::strlen(m_szCode), htmlLen = std::strlen(m_szHtml);
    // Both buffers are checked before either is written, and >= leaves room for the terminator.
    // The sent length is tested as well because brackets grow: "[br][/br]" is 9 bytes here but 25
    // when sent.
    if (codeLen + code.size() >= EDITOR_TEXT_SIZE || htmlLen + html.size() >= EDITOR_TEXT_SIZE ||
        SentForm(m_szCode + code).size() > EDITOR_LINE_MAX)
        return EDITOR_TOO_LONG;
    std::memcpy(m_szCode + codeLen, code.c_str(), code.size() + 1);
    std::memcpy(m_szHtml + htmlLen, html.c_str(), html.size() + 1);
    Push();
    return EDITOR_ADDED;
}

void CSpecialEditorCore::Push() {
    ++m_undoStep;
    UndoEntry& e = m_undo[static_cast<size_t>(m_undoStep % EDITOR_UNDO_ENTRIES)];
    std::memcpy(e.code, m_szCode, sizeof e.code);
    std::memcpy(e.html, m_szHtml, sizeof e.html);
    // After an undo the step can lie below the top. The top does not fall with it, because it
    // tells Undo which older slots have already been overwritten.
    if (m_undoStep > m_undoTop) m_undoTop = m_undoStep;
    m_bCanUndo = true;
    m_bCanSend = true;
}

void CSpecialEditorCore::Clear() {
    m_szCode[0] = '\0';
    m_szHtml[0] = '\0';
    Push();
    // Must come after Push, which turns sending on.
    m_bCanSend = false;
}

bool CSpecialEditorCore::Undo() {
    if (!m_bCanUndo || m_undoStep <= 0) return false;
    --m_undoStep;
    // Undo ends at step 0 or at the oldest snapshot still in the ring. With N entries and a top of
    // N + 4 that is step 5, since step N + 4 took the slot of step 4.
    if (m_undoStep == 0 || m_undoStep == m_undoTop - (EDITOR_UNDO_ENTRIES - 1)) m_bCanUndo = false;
    const UndoEntry& e = m_undo[static_cast<size_t>(m_undoStep % EDITOR_UNDO_ENTRIES)];
    std::memcpy(m_szCode, e.code, sizeof m_szCode);
    std::memcpy(m_szHtml, e.html, sizeof m_szHtml);
    // Send follows what was restored (after a clear, undo brings the message back).
    m_bCanSend = m_szCode[0] != '\0';
    return true;
}

int CSpecialEditorCore::GetResult(char* out, int capacity) const {
    if (!out || capacity <= 0 || !m_szCode[0]) return 0;
    const std::string line = SentForm(m_szCode);
    // An equal size is refused too, as the terminator needs a byte: a 25-byte line needs a
    // capacity of 26.
    if (line.size() >= static_cast<size_t>(capacity)) return 0;
    std::memcpy(out, line.c_str(), line.size() + 1);
    return 1;
}
