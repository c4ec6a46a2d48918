// Registry scripts: what registering writes, what unregistering takes away again by each key's
// flag, markers put in place after reading, and scripts that cannot be read or applied.
#include "platform/registry/registry_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/com_testing.h"
#include "support/registry_listing.h"

namespace {

using Lines = std::vector<std::string>;

// Has plain, NoRemove, ForceRemove and Delete keys, default and named values, text and numbers,
// and both markers, so one script serves the tests of registering and unregistering. A name with a
// space must be quoted, and a quote inside quoted text is doubled.
constexpr std::u16string_view kScript =
    uR"(HKCR
{
    Sample.Thing.1 = s 'Thing Class'
    {
        CLSID = s '%CLSID%'
    }
    NoRemove CLSID
    {
        ForceRemove %CLSID% = s 'Thing Class'
        {
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            'Misc Status' = d 0x20191
        }
    }
    Shared
    {
        val Count = d 7
    }
    Delete Stale
}
HKEY_CURRENT_USER
{
    Software = s 'It''s kept'
}
)";

// The module path holds an apostrophe on purpose. Put into the script before reading, it would end
// the quoted text after "/opt/it"; put in place afterwards, it is plain text.
const RegistryReplacements kReplacements = {{u"CLSID", u"{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}"},
                                            {u"MODULE", u"/opt/it's here/libthing.so"}};

// The hives belong to the caller, so a test can register and then unregister against the same ones
// and look at what is left.
RegistryScriptResult RunScript(std::u16string_view script, RegistryScriptAction action, RegistryHives& hives,
                               const RegistryReplacements& replacements = kReplacements) {
  return RunRegistryScript(script, replacements, action, hives);
}

TEST(RegistryScript, RegisteringWritesEveryKeyAndValueWithTheMarkersPutInPlace) {
  RegistryHives hives;
  // The script's Delete key must take this key away together with what is below it, so neither
  // shows in the listing.
  hives.classesRoot.CreateSubkey(u"Stale").CreateSubkey(u"Below");
  ASSERT_EQ(Hr(RunScript(kScript, RegistryScriptAction::Register, hives).code), Hr(S_OK));
  // The listing is compared whole, so one key too many fails as well as one missing. The number is
  // listed in decimal: 0x20191 is 131473.
  EXPECT_EQ(RegistryListing(hives.classesRoot),
            (Lines{
                "CLSID",
                "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}",
                "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10} @ = \"Thing Class\"",
                "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\InprocServer32",
                "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\InprocServer32 @ = "
                "\"/opt/it's here/libthing.so\"",
                "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\InprocServer32 "
                "ThreadingModel = \"Apartment\"",
                "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\Misc Status",
                "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\Misc Status @ = "
                "dword:131473",
                "Sample.Thing.1",
                "Sample.Thing.1 @ = \"Thing Class\"",
                "Sample.Thing.1\\CLSID",
                "Sample.Thing.1\\CLSID @ = \"{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\"",
                "Shared",
                "Shared Count = dword:7",
            }));
  EXPECT_EQ(RegistryListing(hives.currentUser), (Lines{"Software", "Software @ = \"It's kept\""}));
}

TEST(RegistryScript, ForceRemoveReplacesWhatWasThereAndPlainKeysKeepIt) {
  RegistryHives hives;
  // Registering replaces the ForceRemove key, so this reference may no longer be good after the
  // script has run. The check below looks the key up again.
  RegistryKey& old = hives.classesRoot.CreateSubkey(u"CLSID").CreateSubkey(u"{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}");
  old.CreateSubkey(u"LeftOver");
  // Sample.Thing.1 has no flag, so registering writes into it and leaves Other where it is.
  hives.classesRoot.CreateSubkey(u"Sample.Thing.1").CreateSubkey(u"Other");
  ASSERT_EQ(Hr(RunScript(kScript, RegistryScriptAction::Register, hives).code), Hr(S_OK));
  const RegistryKey* clsid = hives.classesRoot.Subkey(u"CLSID")->Subkey(u"{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}");
  EXPECT_EQ(clsid->Subkey(u"LeftOver"), nullptr);
  EXPECT_NE(hives.classesRoot.Subkey(u"Sample.Thing.1")->Subkey(u"Other"), nullptr);
}

TEST(RegistryScript, UnregisteringTakesAwayWhatItWroteByEachKeysFlag) {
  RegistryHives hives;
  ASSERT_EQ(Hr(RunScript(kScript, RegistryScriptAction::Register, hives).code), Hr(S_OK));
  // Keys of others beside and below the script's: a plain key that holds one stays, with it.
  hives.classesRoot.Subkey(u"CLSID")->CreateSubkey(u"{00000000-0000-0000-0000-000000000001}");
  hives.classesRoot.Subkey(u"Shared")->CreateSubkey(u"Theirs");
  ASSERT_EQ(Hr(RunScript(kScript, RegistryScriptAction::Unregister, hives).code), Hr(S_OK));
  // Sample.Thing.1 and the script's own class key are gone. CLSID stays by its NoRemove flag, and
  // Shared stays because it holds Theirs, though it loses its Count value.
  EXPECT_EQ(RegistryListing(hives.classesRoot),
            (Lines{"CLSID", "CLSID\\{00000000-0000-0000-0000-000000000001}", "Shared", "Shared\\Theirs"}));
  // Software has no flag and nothing of others below it, so it goes.
  EXPECT_EQ(RegistryListing(hives.currentUser), Lines{});
}

TEST(RegistryScript, UnregisteringWhatIsNotThereChangesNothing) {
  RegistryHives hives;
  hives.classesRoot.CreateSubkey(u"Unrelated");
  // Keys that are already absent are no error, so unregistering twice does no harm.
  ASSERT_EQ(Hr(RunScript(kScript, RegistryScriptAction::Unregister, hives).code), Hr(S_OK));
  EXPECT_EQ(RegistryListing(hives.classesRoot), Lines{"Unrelated"});
}

struct BadScript {
  const char* what;
  std::u16string_view script;
  const char* error;  // the start of the message
};

// 4294967296 is 2 to the 32nd, one more than a 32-bit number can hold. In '50%' the percent sign
// opens a marker that no second one closes. The backslash is doubled for C++ only; the script
// holds A\B.
const BadScript kBadScripts[] = {
    {"unknown root", u"HKLM { A }", "\"HKLM\" is not a root key"},
    {"root without braces", u"HKCR A", "a root needs its keys in braces"},
    {"block not closed", u"HKCR { A { B }", "a block is not closed"},
    {"quote not closed", u"HKCR { A = s 'text }", "a quoted text is not closed"},
    {"unknown value type", u"HKCR { A = b '1' }", "the value type \"b\" is not s or d"},
    {"number too large", u"HKCR { A = d 4294967296 }", "\"4294967296\" is not a 32-bit number"},
    {"number not a number", u"HKCR { A = d 12ab }", "\"12ab\" is not a 32-bit number"},
    {"marker without replacement", u"HKCR { A = s '%NOPE%' }", "the marker %NOPE% has no replacement"},
    {"marker not closed", u"HKCR { A = s '50%' }", "a marker is not closed"},
    {"key name with a backslash", u"HKCR { 'A\\B' }", "a key name is empty or holds \\"},
    {"control character in a name", u"HKCR { 'A\nB' }", "a name holds a character the registry cannot keep"},
    {"value without =", u"HKCR { A { val X s '1' } }", "a value needs \"=\""},
    {"ends inside a key", u"HKCR { A =", "the script ends where a name is expected"},
};

TEST(RegistryScript, AScriptThatCannotBeReadIsRefusedAndWritesNothing) {
  for (const BadScript& bad : kBadScripts) {
    SCOPED_TRACE(bad.what);
    // Fresh hives for each script, so that anything written shows up against an empty listing.
    RegistryHives hives;
    const RegistryScriptResult result = RunScript(bad.script, RegistryScriptAction::Register, hives);
    EXPECT_EQ(Hr(result.code), Hr(E_INVALIDARG));
    // rfind from position 0 finds the text only at the very start, so the message may go on after
    // the expected words.
    EXPECT_EQ(Narrow(result.error).rfind(bad.error, 0), 0u) << Narrow(result.error);
    // Some of these scripts have a good key before the fault, such as A in the unclosed block, so
    // the whole script must be read before the first key is written.
    EXPECT_EQ(RegistryListing(hives.classesRoot), Lines{});
  }
}

TEST(RegistryScript, ADoublePercentIsOnePercentSign) {
  RegistryHives hives;
  // Runs without replacements: the doubled sign is not a marker and needs none.
  ASSERT_EQ(Hr(RunScript(u"HKCR { A = s '100%%' }", RegistryScriptAction::Register, hives, {}).code), Hr(S_OK));
  EXPECT_EQ(RegistryListing(hives.classesRoot), (Lines{"A", "A @ = \"100%\""}));
}

TEST(RegistryScript, KeysNestedBeyondTheRegistrysDepthAreRefused) {
  std::u16string script = u"HKCR {";
  // The <= makes one key more than the limit allows. The second loop closes as many, so the depth
  // is the only thing wrong with the script.
  for (size_t i = 0; i <= kMaxRegistryDepth; ++i) script += u" K {";
  for (size_t i = 0; i <= kMaxRegistryDepth; ++i) script += u" }";
  script += u" }";
  RegistryHives hives;
  EXPECT_EQ(Hr(RunScript(script, RegistryScriptAction::Register, hives).code), Hr(E_INVALIDARG));
}

}  // namespace
