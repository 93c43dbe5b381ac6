// A recording stand-in for the side panel: it keeps a list and a combo the
// way the controls would and logs every other effect as one line of text.
#pragma once

#include "IGameKindInfoHelper.h"
#include "IRightViewEffects.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class CFakeRightViewEffects : public IRightViewEffects {
public:
    struct Row {
        std::string name;
        WORD id;
        std::string cells[5];
    };
    struct Entry {
        std::string name;
        WORD id;
    };

    bool viewsExist = true;
    DWORD now = 0;
    std::vector<Row> rows;
    std::vector<Entry> targets;
    int selected = -1;
    std::vector<std::string> calls;  // everything else, in order

    bool ViewsExist() override { return viewsExist; }
    DWORD TickCount() override { return now; }
    void CloseMainWindow() override { calls.push_back("close"); }
    void ForceForeground() override { calls.push_back("foreground"); }
    void ShowMainWindow(bool show) override { calls.push_back(show ? "show" : "hide"); }
    void NavigateBrowser(const char* address) override { calls.push_back(std::string("navigate ") + address); }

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
        rows.at(static_cast<size_t>(row)).cells[column] = text;
    }
    void DeleteUserRow(int row) override { rows.erase(rows.begin() + row); }
    void DeleteAllUserRows() override { rows.clear(); }

    void AddTarget(const char* name, WORD id) override { targets.push_back({name, id}); }
    int FindTarget(WORD id) override {
        for (size_t i = 1; i < targets.size(); ++i)
            if (targets[i].id == id) return static_cast<int>(i);
        return -1;
    }
    int SelectedTarget() override { return selected; }
    void SelectTarget(int index) override { selected = index; }
    void DeleteTarget(int index) override {
        targets.erase(targets.begin() + index);
        if (selected == index) selected = -1;
        else if (selected > index) --selected;
    }
    void ClearTargets() override {
        targets.clear();
        selected = -1;
    }

    void SetChatName(const char* name) override { calls.push_back(std::string("chatname ") + name); }
    void ShowText(const char* text) override { calls.push_back(std::string("text ") + text); }
    void AppendText(const char* text, COLORREF colour) override {
        char c[16];
        std::snprintf(c, sizeof c, "%06X ", static_cast<unsigned>(colour));
        calls.push_back(std::string("append ") + c + text);
    }
    void ShowChat(const char* speaker, const char* target, COLORREF colour, const char* text) override {
        char c[16];
        std::snprintf(c, sizeof c, "%06X", static_cast<unsigned>(colour));
        calls.push_back(std::string("chat ") + speaker + "|" + target + "|" + c + "|" + text);
    }

    void TableSetMyUserId(const MyUserRecord& r) override { Id("table.me", r.id); }
    void TableUserEnter(const UserRecord& r) override { Id("table.enter", r.id); }
    void TableUserLeave(WORD id) override { Id("table.leave", id); }
    void TableUserOffline(WORD id) override { Id("table.offline", id); }
    void TableUserBack(WORD id) override { Id("table.back", id); }
    void TableUserReady(WORD id) override { Id("table.ready", id); }
    void TableUserStartPlay(WORD id) override { Id("table.start", id); }
    void TableUserEndPlay(WORD id) override { Id("table.end", id); }
    void TableUserNotice(WORD id) override { Id("table.notice", id); }
    void TableUserStats(const UserStatsRecord& r) override { Id("table.stats", r.id); }
    void TableGameData(const char* data, int length) override {
        calls.push_back("table.data " + std::string(data, data + length));
    }
    void TableEnterComplete() override { calls.push_back("table.complete"); }
    void TableSetOption(const char* data, int length) override {
        calls.push_back("table.option " + std::string(data, data + length));
    }
    void TableUserDetail(const UserDetailRecord& r) override { Id("table.detail", r.id); }

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    std::vector<std::string> TargetNames() const {
        std::vector<std::string> names;
        for (const Entry& e : targets) names.push_back(e.name);
        return names;
    }

private:
    void Id(const char* what, WORD id) { calls.push_back(std::string(what) + " " + std::to_string(id)); }
};

// Level names "L<score>".
class CFakeGameKind : public IGameKindInfoHelper {
public:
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
