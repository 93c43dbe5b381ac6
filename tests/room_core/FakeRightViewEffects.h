// A recording stand-in for the side panel: it keeps a list, a combo and the
// chat input the way the controls would, and logs every other effect as one
// line of text: the window effects, what reaches the chat output (through a
// real CChatClientCore: notices as "text ...", other appends as
// "append RRGGBB ..." with the COLORREF in hex) and what the game view's
// forwarders are given ("table.*").
#pragma once

#include "CChatClientCore.h"
#include "CRightViewCore.h"
#include "IGameKindInfoHelper.h"
#include "IGameViewForwarders.h"
#include "IRightViewEffects.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

class CFakeRightViewEffects : public IRightViewEffects {
public:
    struct Row {
        std::string name;
        WORD id;
        // Indexed by the core's column constants; the first cell starts as the name.
        std::string cells[5];
    };
    struct Entry {
        std::string name;
        WORD id;
    };

    bool viewsExist = true;
    // Set by the test, so that delays and the wrap of the tick count can be played without
    // waiting.
    DWORD now = 0;
    std::vector<Row> rows;
    // Index 0 is meant for the entry that addresses everyone. A test that does not add that entry
    // gets its first user there.
    std::vector<Entry> targets;
    int selected = -1;
    // The shared log. It is declared before the members that keep a reference to it, and has to
    // stay so.
    std::vector<std::string> calls;  // everything else, in order

    bool ViewsExist() override { return viewsExist; }
    DWORD tickStep = 0;  // the clock moves on by this at every reading
    DWORD TickCount() override {
        DWORD t = now;
        now += tickStep;
        return t;
    }
    // A yield asked for; the test plays the timer (CRightViewCore::OnLinkReadDue).
    int readsScheduled = 0;
    bool scheduleWorks = true;
    bool ScheduleLinkRead() override {
        ++readsScheduled;
        return scheduleWorks;
    }
    void CloseMainWindow() override { calls.push_back("close"); }
    void ForceForeground() override { calls.push_back("foreground"); }
    void ShowMainWindow(bool show) override { calls.push_back(show ? "show" : "hide"); }
    void NavigateBrowser(const char* address) override { calls.push_back(std::string("navigate ") + address); }

    // Returns the index of the new row, which the core needs to fill the other cells.
    int InsertUserRow(bool atTop, const char* name, WORD id) override {
        Row row{name, id, {name, "", "", "", ""}};
        if (atTop) {
            rows.insert(rows.begin(), row);
            return 0;
        }
        rows.push_back(row);
        return static_cast<int>(rows.size()) - 1;
    }
    int FindUserRow(WORD id) override {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) return static_cast<int>(i);
        return -1;
    }
    void SetUserCell(int row, int column, const char* text) override {
        // A bad row throws here, also -1, which becomes a huge size_t. The column is not checked
        // and must be 0 to 4.
        rows.at(static_cast<size_t>(row)).cells[column] = text;
    }
    // Expects a row that exists, for instance one just returned by FindUserRow.
    void DeleteUserRow(int row) override { rows.erase(rows.begin() + row); }
    void DeleteAllUserRows() override { rows.clear(); }

    void AddTarget(const char* name, WORD id) override { targets.push_back({name, id}); }
    int FindTarget(WORD id) override {
        // Starts at 1 so that the everyone entry cannot be found as a user.
        for (size_t i = 1; i < targets.size(); ++i)
            if (targets[i].id == id) return static_cast<int>(i);
        return -1;
    }
    int SelectedTarget() override { return selected; }
    void SelectTarget(int index) override { selected = index; }
    void DeleteTarget(int index) override {
        targets.erase(targets.begin() + index);
        // Deleting the selected entry leaves no selection; deleting one above it moves the index
        // along with its entry. With 6 selected, deleting 5 gives 5, which is still the same user.
        if (selected == index) selected = -1;
        else if (selected > index) --selected;
    }
    void ClearTargets() override {
        targets.clear();
        selected = -1;
    }

    std::string input;                       // the chat input's text
    // Counted apart from the log, so that a focus change does not disturb the expected lists of
    // calls.
    int focusCount = 0;

    WORD TargetId(int index) override {
        if (index <= 0 || index >= static_cast<int>(targets.size())) return kNoUser;
        return targets[static_cast<size_t>(index)].id;
    }
    std::string ChatInput() override { return input; }
    void SetChatInput(const char* text) override { input = text; }
    void FocusChatInput() override { ++focusCount; }
    void ShowMessageBox(const char* text) override { calls.push_back(std::string("box ") + text); }

    // The chat output under the real chat client.
    class Output : public IChatOutput {
    public:
        explicit Output(std::vector<std::string>& log) : m_log(log) {}
        bool alive = true;
        bool IsAlive() override { return alive; }
        int Append(const char* text, COLORREF colour, int, DWORD) override {
            std::string t = text;
            if (colour == kChatNoticeColour && t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) {
                m_log.push_back("text " + t.substr(0, t.size() - 2));
            } else {
                char c[16];
                std::snprintf(c, sizeof c, "%06X ", static_cast<unsigned>(colour));
                m_log.push_back(std::string("append ") + c + t);
            }
            return 1;
        }
        void SetBackground(COLORREF) override {}
        void HoldPainting() override { m_log.push_back("output.batch"); }
        void ReleasePainting() override { m_log.push_back("output.paint"); }

    private:
        std::vector<std::string>& m_log;
    };
    // Shows every text as it is; "/local..." is a local message, "/fail..." fails.
    class Emotions : public IEmotionConverter {
    public:
        int Convert(const char*, const char*, const char* text, char* out, int* isLocal) override {
            std::snprintf(out, kEmotionOutSize, "%s", text);
            *isLocal = std::strncmp(text, "/local", 6) == 0;
            // Nonzero means converted. The text is copied even when this reports a failure, so the
            // core must not show it on the strength of the buffer.
            return std::strncmp(text, "/fail", 5) != 0;
        }
    };
    // The game view's forwarders.
    class Table : public IGameViewForwarders {
    public:
        explicit Table(std::vector<std::string>& log) : m_log(log) {}
        int canLeave = 1;
        bool failGameData = false;                 // its handler runs out of memory
        std::function<void()> onEnterComplete;     // e.g. the main window closing under the panel

        int OnUserDetail(const char* d, int n) override { return Id("table.detail", d, n, 2); }
        int SetTableOption(const char* d, int n) override { return Bytes("table.option", d, n); }
        int CanLeave() override {
            m_log.push_back("table.canleave");
            return canLeave;
        }
        int OnEnterComplete() override {
            Log("table.complete");
            if (onEnterComplete) onEnterComplete();
            return 1;
        }
        int OnUserEnter(const UserRecord& r) override { return Log("table.enter " + std::to_string(r.id)); }
        int AllowLookOn(WORD id, int allow) override {
            return Log("table.allow " + std::to_string(id) + " " + std::to_string(allow));
        }
        int OnGameData(const char* d, int n) override {
            if (failGameData) throw std::bad_alloc();
            return Bytes("table.data", d, n);
        }
        int OnUserReady(WORD id) override { return Log("table.ready " + std::to_string(id)); }
        int OnUserBack(WORD id) override { return Log("table.back " + std::to_string(id)); }
        int OnUserOffline(WORD id) override { return Log("table.offline " + std::to_string(id)); }
        int OnUserEndPlay(WORD id) override { return Log("table.end " + std::to_string(id)); }
        int OnUserNotice(WORD id) override { return Log("table.notice " + std::to_string(id)); }
        int OnUserStartPlay(WORD id) override { return Log("table.start " + std::to_string(id)); }
        int OnUserLeave(WORD id) override { return Log("table.leave " + std::to_string(id)); }
        int SetMyUserId(const char* d, int n) override { return Id("table.me", d, n, 0); }
        int OnUserStats(const char* d, int n) override { return Id("table.stats", d, n, 0); }
        int OnUserData(const char*, int) override { return Log("table.userdata"); }
        int OnTableData(const char*, int) override { return Log("table.tabledata"); }
        void SetRoomLinks(CSafeLink* link, CChatClientCore* chat, std::weak_ptr<void>) override {
            m_log.push_back(std::string("view.links") + (link ? " link" : "") + (chat ? " chat" : ""));
        }
        void AttachToSite() override { m_log.push_back("view.attach"); }
        void EnterHotSeatMode() override { m_log.push_back("view.hotseat"); }

    private:
        // The 1 returned here is the result of the forwarders that end in Log.
        int Log(const std::string& line) {
            m_log.push_back(line);
            return 1;
        }
        // Takes the bytes as a range, so zeros inside the data stay in the logged line.
        int Bytes(const char* what, const char* d, int n) { return Log(std::string(what) + " " + std::string(d, d + n)); }
        int Id(const char* what, const char* d, int n, int at) {
            WORD id = 0;
            // A payload too short for an id is logged with id 0 rather than read past its end. The
            // copy avoids an unaligned read.
            if (n >= at + 2) std::memcpy(&id, d + at, 2);
            return Log(std::string(what) + " " + std::to_string(id));
        }
        std::vector<std::string>& m_log;
    };

    // Bound to this object's own list. The chat below gets the address of this member, so the fake
    // must stay where it was built.
    Output output{calls};
    Emotions emotions;
    CChatClientCore chat;
    Table table{calls};

    CFakeRightViewEffects() {
        chat.AttachOutput(&output);
        chat.SetEmotionConverter(&emotions);
    }
    // The core with these effects, this chat output and these forwarders.
    void Wire(CRightViewCore& core) {
        core.SetEffects(this);
        core.SetChat(&chat);
        core.SetGameView(&table);
    }

    // Hands over the log and leaves it empty, so the next check sees what came after this one.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    // Names in the order of the combo, which is the order of arrival and not that of the list
    // rows.
    std::vector<std::string> TargetNames() const {
        std::vector<std::string> names;
        for (const Entry& e : targets) names.push_back(e.name);
        return names;
    }

};

// Level names "L<score>".
class CFakeGameKind : public IGameKindInfoHelper {
public:
    // The score is read from the first four bytes of the stats block, so a level name in a row
    // proves which block was passed. The name is written for other kinds too; the result tells
    // whether it counts.
    int GetLevelName(int kind, const BYTE* stats, char* out, int) override {
        DWORD score;
        std::memcpy(&score, stats, sizeof score);
        std::snprintf(out, kLevelNameSize, "L%u", static_cast<unsigned>(score));
        return kind == kGameKindPool;
    }
    int GetKindInt(int, int) override { return 0; }
    int Slot2() override { return 0; }
    int GetKindInfo(int, GameKindRecord*, int) override { return 0; }
    int Slot4() override { return 0; }
    int Slot5() override { return 0; }
    int Slot6() override { return 0; }
    int Slot7() override { return 0; }
    void Release() override {}
    int Slot9() override { return 0; }
    int GetKindString(int, int, char*) override { return 0; }
};
