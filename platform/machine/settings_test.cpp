/*
 * Checks the settings reader against a small registry. Each text below goes through parseSettings
 * and either keeps a value under its lower-case section and key, or gives the error naming its
 * first bad line. The tests also check the help from describe and the typed module structs of
 * MachineProfile: read with their defaults, shared by its const and non-const views, and copied
 * with it. Keys whose apply fills such a struct instead of SettingValues are checked, and so is
 * settingDefaultsThatDiffer, which names a declared default that its struct does not hold.
 */
#include "platform/machine/settings.h"

#include <gtest/gtest.h>

#include "platform/machine/profile.h"

namespace vt {
namespace {

// Two sections as two modules would declare them.
SettingsRegistry testRegistry() {
    SettingsRegistry r;
    // The keys are filled in order: name, default, help, then the allowed values; vbe takes the
    // values of kYesNo.
    r.add({"video", "the display adapter",
           {{"adapter", "vga", "the adapter", {"mda", "cga", "vga"}},
            {"vbe", "yes", "whether the BIOS offers VBE", kYesNo}}});
    // The drives section has one family key. Its empty allowed list leaves the value to the check,
    // which turns down an empty directory, and matches takes any single lower-case letter, so "c"
    // and "d" are keys while "cd" is not.
    r.add({"drives",
           "host directories",
           {{"a-z", "", "a drive letter's host directory", {}, [](const std::string& v) {
                 return v.empty() ? "a drive needs a directory" : "";
             },
             [](const std::string& k) { return k.size() == 1 && k[0] >= 'a' && k[0] <= 'z'; }}}});
    return r;
}

// The cases show the reader's rules. Names are read in lower case. A # or ; after a blank starts a
// comment, while one inside a value (d;x#y) stays. A later line for a key replaces an earlier one,
// even in a section opened again. Reading stops at the first bad line, so a later unknown section
// goes unreported.
TEST(Settings, ProfileLinesAreCheckedAgainstTheDeclarations) {
    struct Case {
        const char* text;
        const char* error;  // "" when the text is good
        const char* section = "";
        const char* key = "";
        const char* value = "";  // what was kept for section/key
    } cases[] = {
        {"[video]\nadapter = cga\n", "", "video", "adapter", "cga"},
        {"[VIDEO]\n  Adapter=MDA   # the monochrome one\n", "", "video", "adapter", "mda"},
        {"# a comment\n; another\n\n[video]\nvbe = no ; not wanted\n", "", "video", "vbe", "no"},
        {"[drives]\nd = /srv/dos d;x#y\n", "", "drives", "d", "/srv/dos d;x#y"},
        {"[drives]\nc = /a:ro\n[video]\nadapter = vga\n[drives]\nc = /b\n", "", "drives", "c", "/b"},
        {"[video]\nadapter = vga\n\n   vbe = no\n", "", "video", "vbe", "no"},  // indented: a key, not a continuation
        {"[video]\nadapter = ega\n", "profile line 2: adapter must be mda, cga or vga"},
        {"[video]\nvbe = maybe\n", "profile line 2: vbe must be yes or no"},
        {"[video]\n\n\ncolours = 16\n", "profile line 4: [video] has no key \"colours\""},
        {"# start\n[sound]\nirq = 5\n", "profile line 2: unknown section [sound]"},
        {"[video]\n[sound]\n", "profile line 2: unknown section [sound]"},
        {"adapter = vga\n", "profile line 1: \"adapter\" comes before any [section]"},
        {"[drives]\ncd = /x\n", "profile line 2: [drives] has no key \"cd\""},
        {"[drives]\nd =\n", "profile line 2: a drive needs a directory"},
        {"[video\nadapter = vga\n", "profile line 1: unclosed section header"},
        {"[video]\nadapter vga\n", "profile line 2: expected key = value"},
        {"[video]\nadapter = cga\nadapter = ega\n[sound]\n", "profile line 3: adapter must be mda, cga or vga"},
    };
    SettingsRegistry registry = testRegistry();
    for (auto& c : cases) {
        SettingValues values;
        EXPECT_EQ(parseSettings(c.text, registry, values), c.error) << c.text;
        // An empty error marks a good text, and only then is the kept value compared.
        if (*c.error == '\0') {
            EXPECT_EQ(values[c.section][c.key], c.value) << c.text;
        }
    }
}

// A value of 5001 characters comes back whole, and the section after it is still read.
TEST(Settings, LongValuesAreKeptWhole) {
    std::string dir = "/" + std::string(5000, 'd');
    SettingValues values;
    ASSERT_EQ(parseSettings("[drives]\nc = " + dir + "\n[video]\nadapter = cga\n", testRegistry(), values), "");
    EXPECT_EQ(values["drives"]["c"], dir);
    EXPECT_EQ(values["video"]["adapter"], "cga");
}

TEST(Settings, TheHelpListsEveryKeyWithItsDeclaredDefault) {
    SettingsRegistry registry = testRegistry();
    std::string help = registry.describe();
    // describe writes each section as "[name]  help" and each key indented as "key = default",
    // with "(none)" for an empty default. Each key's help is followed by its allowed values,
    // joined as "a, b or c".
    for (const char* line : {"[video]  the display adapter", "  adapter = vga", "the adapter (mda, cga or vga)",
                             "whether the BIOS offers VBE (yes or no)",
                             "[drives]  host directories", "  a-z = (none)"})
        EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
}

// A module's own typed settings, as a device would declare them.
struct PanelSettings {
    int brightness = 7;
    std::vector<std::string> names = {"left"};
    bool operator==(const PanelSettings&) const = default;
};

TEST(Settings, ModuleStructsAreKeptByTypeWithTheirDefaultsAndCopiedWithTheProfile) {
    MachineProfile profile;
    // A const view of the same profile, which sees the struct that the non-const calls below
    // change.
    const MachineProfile& unset = profile;
    EXPECT_EQ(unset.module<PanelSettings>().brightness, 7) << "a struct never set reads as its defaults";

    profile.module<PanelSettings>().brightness = 3;
    profile.module<PanelSettings>().names.push_back("right");
    EXPECT_EQ(unset.module<PanelSettings>().brightness, 3);
    EXPECT_EQ(profile.module<PanelSettings>().names.size(), 2u);

    // The copy holds its own structs: changing its brightness leaves the original at 3, while the
    // names it copied stay equal.
    MachineProfile copy = profile;
    copy.module<PanelSettings>().brightness = 9;
    EXPECT_EQ(profile.module<PanelSettings>().brightness, 3) << "a copied profile holds its own settings";
    EXPECT_EQ(copy.module<PanelSettings>().names, profile.module<PanelSettings>().names);
    EXPECT_EQ(MachineProfile{}.module<PanelSettings>().brightness, 7);
}

TEST(Settings, AKeyWithApplyFillsItsModulesStructInsteadOfTheValues) {
    SettingsRegistry registry;
    registry.add({.name = "panel",
                  .help = "a panel",
                  .keys = {{.name = "brightness",
                            .defaultValue = "7",
                            .help = "0 to 9",
                            .check = numberBetween(10, 0, 9, "brightness is 0 to 9"),
                            .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                                // The dereference leans on the check; the second parse below shows
                                // that a value the check turns down never reaches apply.
                                p.module<PanelSettings>().brightness = int(*settingNumber(v, 10));
                                return std::string();
                            }}}});
    MachineProfile profile;
    SettingValues values;
    EXPECT_EQ(parseSettings("[panel]\nbrightness = 4\n", registry, values, &profile), "");
    EXPECT_EQ(profile.module<PanelSettings>().brightness, 4);
    // A key with apply leaves nothing in SettingValues.
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(parseProfile("[panel]\nbrightness = 12\n", registry, profile), "profile line 2: brightness is 0 to 9");
    // The error leaves the struct as the earlier parse set it.
    EXPECT_EQ(profile.module<PanelSettings>().brightness, 4);
}

TEST(Settings, ADeclaredDefaultThatDiffersFromItsStructIsNamed) {
    auto brightness = [](std::string declared) {
        return SettingKey{.name = "brightness",
                          .defaultValue = std::move(declared),
                          .help = "0 to 9",
                          .check = numberBetween(10, 0, 9, "brightness is 0 to 9"),
                          .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                              p.module<PanelSettings>().brightness = int(*settingNumber(v, 10));
                              return std::string();
                          }};
    };
    // The struct's default is 7, so only "7" agrees, and "5" and "12" are named as "[panel]
    // brightness". Each pass builds its own registry, because adding a section of the same name
    // again would add its keys to the old one.
    for (auto [declared, differs] : {std::pair{"7", false}, {"5", true}, {"12", true}}) {
        SettingsRegistry registry;
        registry.add({.name = "panel", .help = "a panel", .keys = {brightness(declared)}});
        EXPECT_EQ(settingDefaultsThatDiffer(registry),
                  differs ? std::vector<std::string>{"[panel] brightness"} : std::vector<std::string>{})
            << declared;
    }
}

}  // namespace
}  // namespace vt
