// The keys of the settings file are told in four places: --help, the manual page, the
// README and the table they all come from. Each must list every key in file order with the
// table's words.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/usage_text.h"
#include "core/look/settings_fields.h"

namespace {

using KeyLines = std::vector<std::pair<std::string, std::string>>;

KeyLines FromTable() {
    KeyLines lines;
    for (const core::SettingsField& field : core::SettingsFields()) lines.emplace_back(field.key, core::KeyHelp(field));
    return lines;
}

std::string ReadWhole(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// "  Border      margin of the box, ...\n              pixels (0 to 10 ...)": a key's line
// starts with two blanks and the key, its meaning goes on in the meaning's column.
KeyLines FromHelp(const std::string& help) {
    KeyLines lines;
    std::istringstream text(help.substr(help.find("Keys of the settings file")));
    std::string line;
    std::getline(text, line);
    while (std::getline(text, line)) {
        const std::size_t words = line.find_first_not_of(' ');
        if (words == std::string::npos) continue;
        if (words == 2) {
            const std::size_t meaning = line.find_first_not_of(' ', line.find(' ', 2));
            lines.emplace_back(line.substr(2, line.find(' ', 2) - 2), line.substr(meaning));
        } else if (!lines.empty()) {
            lines.back().second += " " + line.substr(words);
        }
    }
    return lines;
}

// "| `Border` | margin of the box, ... |" rows under the README's heading of keys.
KeyLines FromReadme(const std::string& readme) {
    KeyLines lines;
    std::istringstream text(readme.substr(readme.find("| Key | What it holds |")));
    std::string line;
    std::getline(text, line);
    std::getline(text, line);  // |---|---|
    while (std::getline(text, line) && line.starts_with("| `")) {
        const std::size_t keyEnd = line.find('`', 3);
        lines.emplace_back(line.substr(3, keyEnd - 3), line.substr(keyEnd + 4, line.size() - keyEnd - 6));
    }
    return lines;
}

// Without the window the manual page is not built, and nothing reads it.
#ifdef STAMPELLO_MANUAL_PAGE
// ".TP\n.B Border\nmargin of the box, ..." entries, roff's "\-" read as "-".
KeyLines FromManualPage(const std::string& page) {
    KeyLines lines;
    std::istringstream text(page.substr(page.find(".SH SETTINGS FILE")));
    std::string line;
    while (std::getline(text, line) && !line.starts_with(".SH EXIT")) {
        if (!line.starts_with(".B ")) continue;
        const std::string key = line.substr(3);
        if (core::FieldByKey(key) == nullptr) continue;
        std::string meaning;
        std::getline(text, meaning);
        std::string plain;
        for (std::size_t i = 0; i < meaning.size(); ++i) {
            if (meaning[i] == '\\' && i + 1 < meaning.size() && meaning[i + 1] == '-') continue;
            plain += meaning[i];
        }
        lines.emplace_back(key, plain);
    }
    return lines;
}
#endif

TEST(KeyTableTest, HelpListsEveryKeyAsTheTableSaysIt) { EXPECT_EQ(FromHelp(cli::UsageText()), FromTable()); }

TEST(KeyTableTest, HelpKeysStayWithinEightyEightColumns) {
    const std::string help = cli::UsageText();
    std::istringstream text(help.substr(help.find("Keys of the settings file")));
    for (std::string line; std::getline(text, line);) EXPECT_LE(line.size(), 88u) << line;
}

TEST(KeyTableTest, ReadmeListsEveryKeyAsTheTableSaysIt) {
    const std::string readme = ReadWhole(STAMPELLO_SOURCE_DIR "/README.md");
    ASSERT_NE(readme.find("| Key | What it holds |"), std::string::npos);
    EXPECT_EQ(FromReadme(readme), FromTable());
}

#ifdef STAMPELLO_MANUAL_PAGE
TEST(KeyTableTest, ManualPageListsEveryKeyAsTheTableSaysIt) {
    const std::string page = ReadWhole(STAMPELLO_MANUAL_PAGE);
    ASSERT_NE(page.find(".SH SETTINGS FILE"), std::string::npos);
    EXPECT_EQ(FromManualPage(page), FromTable());
}
#endif

}  // namespace
