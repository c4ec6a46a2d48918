// The server's entry points over the module object: the class factory of its one class,
// when the module may unload, and what registration writes into the registry file and
// unregistration takes away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/itabvine.h"
#include "control/module_object.h"
#include "control/server_entry_points.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/registry/registered_servers.h"
#include "platform/registry/registry_file.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/file_bytes.h"
#include "support/registry_listing.h"
#include "support/scoped_registry.h"

namespace {

using Lines = std::vector<std::string>;

// Runs each test between a process attach and a process detach of the module, against a registry
// file of its own. Tests reach the module through the exported entry points or the Module
// functions that take a path, then judge the result by return codes, by whether the module may
// unload, or by reading the registry file back as a list of lines.
class ServerModule : public testing::Test {
 protected:
  void SetUp() override { DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr); }
  // Runs after the test body has ended, so the pointers local to a test have let go of their
  // objects before the module is detached.
  void TearDown() override { DllMain(nullptr, DLL_PROCESS_DETACH, nullptr); }

  // Goes through the entry point on each call. The pointer returned holds a reference, and while
  // it lives the module may not unload, so callers that check unloading must mind how long they
  // keep it.
  static ComPtr<IClassFactory> Factory() {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(Hr(DllGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void())), Hr(S_OK));
    return factory;
  }

  // Loads the file anew on each call, so it shows what was really written. A file that cannot be
  // loaded gives one line that is no registry key, and the comparison with an expected listing
  // then fails with a readable message.
  static Lines ClassesRoot() {
    const std::optional<RegistryHives> hives = LoadRegistry();
    return hives ? RegistryListing(hives->classesRoot) : Lines{"(unreadable)"};
  }

  // As a member it is built before SetUp and destroyed after TearDown, so attach and detach also
  // run with the test's own registry.
  ScopedRegistry registry_;
};

TEST_F(ServerModule, AnswersOnlyItsOwnClassAndCreatesNothingForAnother) {
  const long objects = ComLiveObjectCount();
  // Starts as a pointer that is not null, so that finding null below proves that the refusal
  // cleared it.
  void* object = reinterpret_cast<void*>(1);
  // The identifier passed is one the server knows, but that of its interface and not of its class.
  EXPECT_EQ(Hr(DllGetClassObject(IID_ITabvine, IID_IClassFactory, &object)), Hr(CLASS_E_CLASSNOTAVAILABLE));
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(ComLiveObjectCount(), objects);
  EXPECT_EQ(Hr(DllCanUnloadNow()), Hr(S_OK));

  ComPtr<ITabvine> control;
  // The counterpart to the refusal: the right class does give a working factory. The factory
  // pointer is a temporary and is released at the end of this statement, while the control lives
  // on.
  EXPECT_EQ(Hr(Factory()->CreateInstance(nullptr, ITabvine::iid, control.put_void())), Hr(S_OK));
  EXPECT_TRUE(control);
}

TEST_F(ServerModule, KeepsOneFactory) {
  // Both pointers are held at once, so equal addresses mean one object and not memory used again
  // after a release.
  ComPtr<IClassFactory> first = Factory();
  ComPtr<IClassFactory> second = Factory();
  EXPECT_EQ(first.get(), second.get());
}

TEST_F(ServerModule, CannotUnloadWhileAControlLivesTheFactoryIsLockedOrHeld) {
  // The starting point has to be clear: an object left alive from elsewhere would give S_FALSE
  // below for the wrong reason.
  ASSERT_EQ(Hr(DllCanUnloadNow()), Hr(S_OK));
  ComPtr<IClassFactory> factory = Factory();
  EXPECT_EQ(Hr(DllCanUnloadNow()), Hr(S_FALSE)) << "a host holds the factory";

  ComPtr<ITabvine> control;
  ASSERT_EQ(Hr(factory->CreateInstance(nullptr, ITabvine::iid, control.put_void())), Hr(S_OK));
  // From here three things keep the module loaded: the factory pointer, the control and the lock.
  // They are taken away one at a time.
  EXPECT_EQ(Hr(factory->LockServer(TRUE)), Hr(S_OK));
  factory.Release();
  EXPECT_EQ(Hr(DllCanUnloadNow()), Hr(S_FALSE)) << "a control lives and the factory is locked";
  // With the control gone the lock is the only reason left, so S_FALSE here shows that a lock
  // counts without any pointer held.
  control.Release();
  EXPECT_EQ(Hr(DllCanUnloadNow()), Hr(S_FALSE)) << "the factory is locked";

  // The first pointer is gone, so the lock is undone through a newly fetched one; this works
  // because the lock is not tied to the pointer that set it. The temporary ends with the statement
  // and does not hold the module at the next check.
  Factory()->LockServer(FALSE);
  EXPECT_EQ(Hr(DllCanUnloadNow()), Hr(S_OK));
}

// The keys and values of the registry script and of the type library, as registration writes
// them for a module at /opt/tabvine/lib/libtabvine.so.
const Lines kRegistered = {
    "CLSID",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10} @ = \"TabvineQx Class\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\Control",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\InprocServer32",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\InprocServer32 @ = \"/opt/tabvine/lib/libtabvine.so\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\InprocServer32 ThreadingModel = \"Apartment\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\Insertable",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\MiscStatus",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\MiscStatus @ = \"0\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\MiscStatus\\1",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\MiscStatus\\1 @ = \"131473\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ProgID",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ProgID @ = \"Tabvine.TabvineQx.1\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\Programmable",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ToolboxBitmap32",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ToolboxBitmap32 @ = \"/opt/tabvine/lib/libtabvine.so, 101\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib @ = \"{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\Version",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\Version @ = \"1.0\"",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\VersionIndependentProgID",
    "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\VersionIndependentProgID @ = \"Tabvine.TabvineQx\"",
    "Interface",
    "Interface\\{3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10}",
    "Interface\\{3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10} @ = \"ITabvine\"",
    "Interface\\{3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ProxyStubClsid32",
    "Interface\\{3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ProxyStubClsid32 @ = "
    "\"{00020424-0000-0000-C000-000000000046}\"",
    "Interface\\{3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib",
    "Interface\\{3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib @ = \"{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\"",
    "Interface\\{3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib Version = \"1.0\"",
    "Interface\\{3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10}",
    "Interface\\{3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10} @ = \"ITabvineEvents\"",
    "Interface\\{3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ProxyStubClsid32",
    "Interface\\{3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10}\\ProxyStubClsid32 @ = "
    "\"{00020420-0000-0000-C000-000000000046}\"",
    "Interface\\{3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib",
    "Interface\\{3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib @ = \"{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\"",
    "Interface\\{3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10}\\TypeLib Version = \"1.0\"",
    "Tabvine.TabvineQx",
    "Tabvine.TabvineQx @ = \"TabvineQx Class\"",
    "Tabvine.TabvineQx\\CLSID",
    "Tabvine.TabvineQx\\CLSID @ = \"{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\"",
    "Tabvine.TabvineQx\\CurVer",
    "Tabvine.TabvineQx\\CurVer @ = \"Tabvine.TabvineQx.1\"",
    "Tabvine.TabvineQx.1",
    "Tabvine.TabvineQx.1 @ = \"TabvineQx Class\"",
    "Tabvine.TabvineQx.1\\CLSID",
    "Tabvine.TabvineQx.1\\CLSID @ = \"{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\"",
    "TypeLib",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0 @ = \"tabvineqx 1.0 Type Library\"",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0\\0",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0\\0\\win32",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0\\0\\win32 @ = \"/opt/tabvine/lib/libtabvine.so\"",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0\\FLAGS",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0\\FLAGS @ = \"0\"",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0\\HELPDIR",
    "TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\1.0\\HELPDIR @ = \"/opt/tabvine/lib\"",
};

// The listing is compared whole and in order, so a key or value added to the registration needs
// its line in kRegistered at the place where the listing puts it.
TEST_F(ServerModule, RegistrationWritesTheScriptsKeysAndTheTypeLibrarysWithTheModulesPath) {
  // The path is passed in, which lets the expected lines be constants; DllRegisterServer uses the
  // path of the running module instead.
  ASSERT_EQ(Hr(ModuleRegisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(S_OK));
  EXPECT_EQ(ClassesRoot(), kRegistered);
  ASSERT_EQ(Hr(ModuleRegisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(S_OK));
  EXPECT_EQ(ClassesRoot(), kRegistered) << "registering again changes nothing";
}

TEST_F(ServerModule, DllRegisterServerNamesTheFileThatHoldsTheModulesCode) {
  ASSERT_EQ(Hr(DllRegisterServer()), Hr(S_OK));
  const std::string path = ModulePath();
  EXPECT_TRUE(std::filesystem::path(path).is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  const Lines listing = ClassesRoot();
  // Only the server's path line is looked up, because the path depends on where the tests were
  // built.
  EXPECT_NE(std::find(listing.begin(), listing.end(),
                      "CLSID\\{3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10}\\InprocServer32 @ = \"" + path + "\""),
            listing.end());
  EXPECT_EQ(Hr(DllUnregisterServer()), Hr(S_OK));
}

// The three keys left are the shared parents under which other servers have entries too. The
// program id keys stand directly at the root and go completely.
TEST_F(ServerModule, UnregistrationLeavesTheStandingKeysAndTakesAwayEveryOtherWrittenKey) {
  ASSERT_EQ(Hr(ModuleRegisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(S_OK));
  ASSERT_EQ(Hr(ModuleUnregisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(S_OK));
  EXPECT_EQ(ClassesRoot(), (Lines{"CLSID", "Interface", "TypeLib"}));
}

TEST_F(ServerModule, UnregistrationKeepsTheKeysOfOtherServers) {
  // Another class, another interface, and a version 2.0 of the same type library. The last one
  // matters most: unregistering version 1.0 may remove only that version's key, not the library's
  // key above it.
  std::ofstream(registry_.File()) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                     "[HKEY_CLASSES_ROOT\\CLSID\\{00000000-0000-0000-0000-00000000000A}]\r\n"
                                     "@=\"Other Class\"\r\n\r\n"
                                     "[HKEY_CLASSES_ROOT\\Interface\\{00000000-0000-0000-0000-00000000000B}]\r\n\r\n"
                                     "[HKEY_CLASSES_ROOT\\TypeLib\\{3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10}\\2.0]\r\n";
  // Taken as a listing and not as bytes, since registering and unregistering write the file again
  // and its layout may differ while its keys are the same.
  const Lines before = ClassesRoot();
  ASSERT_EQ(Hr(ModuleRegisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(S_OK));
  ASSERT_EQ(Hr(ModuleUnregisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(S_OK));
  EXPECT_EQ(ClassesRoot(), before);
}

TEST_F(ServerModule, BothProgIdsNameTheClassAndTheIndependentOneItsCurrentVersion) {
  ASSERT_EQ(Hr(ModuleRegisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(S_OK));
  // The last spelling is all lower case and must find the same class, so the lookup may not depend
  // on case.
  for (const char16_t* progId : {u"Tabvine.TabvineQx.1", u"Tabvine.TabvineQx", u"tabvine.tabvineqx"}) {
    // Declared inside the loop and zeroed, so a lookup that fails cannot pass with the class found
    // in the round before.
    CLSID clsid{};
    EXPECT_EQ(Hr(RegisteredClsidFromProgId(progId, &clsid)), Hr(S_OK)) << Narrow(progId);
    EXPECT_EQ(clsid, CLSID_Tabvine) << Narrow(progId);
  }
  const Lines listing = ClassesRoot();
  EXPECT_NE(std::find(listing.begin(), listing.end(), "Tabvine.TabvineQx\\CurVer @ = \"Tabvine.TabvineQx.1\""),
            listing.end());
}

TEST_F(ServerModule, APathTheRegistryCannotKeepIsRefusedAndWritesNothing) {
  const std::string before = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\Kept]\r\n";
  // Opened as binary so that the file holds exactly the bytes of the string, with which it is
  // compared below.
  std::ofstream(registry_.File(), std::ios::binary) << before;
  // A line break, a tab (the escape ends before "here") and two bytes that are not valid UTF-8.
  for (const std::string& path :
       {std::string("/opt/new\nline/libtabvine.so"), std::string("/opt/tab\there/libtabvine.so"),
        std::string("/opt/\xFF\xFE/libtabvine.so")}) {
    SCOPED_TRACE(path);
    // A new capture for each path, so the count of one record below belongs to this path alone.
    DebugOutputCapture output;
    EXPECT_EQ(Hr(ModuleRegisterServer(path)), Hr(E_INVALIDARG));
    // Compared byte by byte, so a file written again with the same keys in another layout would
    // also fail.
    EXPECT_EQ(FileBytes(registry_.File()), before);
    // ASSERT, because the next check reads the first record and there must be one.
    ASSERT_EQ(output.Records().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message; what follows the colon is not compared.
    EXPECT_EQ(Narrow(output.Records()[0])
                  .rfind("Registration of the tabvine module failed: its path holds characters "
                         "that the registry cannot keep: ",
                         0),
              0u);
  }
}

TEST_F(ServerModule, ARegistryThatCannotBeReadIsLeftAlone) {
  // A directory under the file's name cannot be read as a file whatever the rights of the user
  // running the tests, which taking away read permission would not ensure.
  std::filesystem::create_directory(registry_.File());
  DebugOutputCapture output;
  EXPECT_EQ(Hr(ModuleRegisterServer("/opt/tabvine/lib/libtabvine.so")), Hr(E_ACCESSDENIED));
  // Still a directory, so the failed registration did not put a new file in its place.
  EXPECT_TRUE(std::filesystem::is_directory(registry_.File()));
  EXPECT_EQ(output.Records().size(), 1u);
}

}  // namespace
