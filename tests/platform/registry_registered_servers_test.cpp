// Creation through the registry when the class table does not hold the class: each way in
// which a registration can be wrong gives the platform's code, and a module loaded for a
// class stays until it may unload.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/com/class_table.h"
#include "platform/registry/registered_servers.h"
#include "support/com_testing.h"
#include "support/scoped_registry.h"

namespace {

constexpr CLSID kClass = MakeGuid("7D1C2B3A-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
// The closing bracket is left off so that a case can end the key here or go on to a subkey.
constexpr const char* kClassKey = "[HKEY_CLASSES_ROOT\\CLSID\\{7D1C2B3A-4E5F-4A6B-8C7D-9E0F1A2B3C4D}";

struct RegistrationCase {
  const char* what;
  std::string lines;  // of the registry file, after its header
  HRESULT created;  // what CoCreateInstance answers for kClass
};

// Registers path as the default value of the class's InprocServer32 key. The path goes in as it
// is, so one with a quote or a backslash would first have to be escaped for the registry file.
std::string Server(const std::string& path) {
  return std::string(kClassKey) + "\\InprocServer32]\r\n@=\"" + path + "\"\r\n";
}

class RegisteredServers : public testing::Test {
 protected:
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the test makes its first COM call. Binary mode keeps the line ends as
  // written.
  void Write(const std::string& lines) const {
    std::ofstream(registry_.File(), std::ios::binary) << "Windows Registry Editor Version 5.00\r\n\r\n" << lines;
  }
  ScopedRegistry registry_;
};

class CreationThroughTheRegistry : public RegisteredServers, public testing::WithParamInterface<RegistrationCase> {};

TEST_P(CreationThroughTheRegistry, AnswersThePlatformsCodeAndNeverCrashes) {
  const RegistrationCase& c = GetParam();
  Write(c.lines);
  // Counted first, so that the check at the end compares against this start and not against zero.
  const size_t loaded = LoadedServerModuleCount();
  // A pointer that is not null and is never followed: it shows that a failing call clears the
  // result instead of leaving it alone.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(Hr(CoCreateInstance(kClass, nullptr, IID_IUnknown, &object)), Hr(c.created));
  EXPECT_EQ(object, nullptr);
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(Hr(CoGetClassObject(kClass, IID_IClassFactory, &object)), Hr(c.created));
  EXPECT_EQ(object, nullptr);
  // A module can load and still fail the request, for want of an entry point or by refusing the
  // class. It may stay loaded until this call, after which the count must be back where it began.
  CoFreeUnusedLibraries();
  EXPECT_EQ(LoadedServerModuleCount(), loaded);
}

// The code tells how far creation came. Without a server path the class counts as not registered;
// a path that is missing or a folder gives CO_E_DLLNOTFOUND; a file that is no module, or has no
// entry point, gives CO_E_ERRORINDLL; and an entry point that refuses has its own code passed on.
INSTANTIATE_TEST_SUITE_P(
    Registrations, CreationThroughTheRegistry,
    testing::Values(
        RegistrationCase{"NoKey", "", REGDB_E_CLASSNOTREG},
        RegistrationCase{"NoServerKey", std::string(kClassKey) + "]\r\n@=\"Thing\"\r\n", REGDB_E_CLASSNOTREG},
        RegistrationCase{"ServerWithoutPath", std::string(kClassKey) + "\\InprocServer32]\r\n", REGDB_E_CLASSNOTREG},
        RegistrationCase{"EmptyPath", Server(""), CO_E_DLLNOTFOUND},
        RegistrationCase{"MissingFile", Server("/nonexistent/libthing.so"), CO_E_DLLNOTFOUND},
        RegistrationCase{"Folder", Server("/tmp"), CO_E_DLLNOTFOUND},
        RegistrationCase{"NotAModule", Server(TABVINE_TEST_DATA "/content/tiny.xml"), CO_E_ERRORINDLL},
        RegistrationCase{"NoEntryPoint", Server(TABVINE_ENTRYLESS_MODULE), CO_E_ERRORINDLL},
        RegistrationCase{"EntryPointFails", Server(TABVINE_REFUSING_MODULE), CLASS_E_CLASSNOTAVAILABLE}),
    [](const testing::TestParamInfo<RegistrationCase>& param) { return std::string(param.param.what); });

TEST_F(RegisteredServers, KeepsAModuleLoadedUntilItMayUnload) {
  Write(Server(TABVINE_REFUSING_MODULE));
  const size_t loaded = LoadedServerModuleCount();
  void* object = nullptr;
  EXPECT_EQ(Hr(CoCreateInstance(kClass, nullptr, IID_IUnknown, &object)), Hr(CLASS_E_CLASSNOTAVAILABLE));
  EXPECT_EQ(Hr(CoCreateInstance(kClass, nullptr, IID_IUnknown, &object)), Hr(CLASS_E_CLASSNOTAVAILABLE));
  // The second request must find the module already loaded, so two requests add one to the count.
  EXPECT_EQ(LoadedServerModuleCount(), loaded + 1) << "loaded once for both requests";
  // Neither request made an object, so nothing keeps the module in use and it may go.
  CoFreeUnusedLibraries();
  EXPECT_EQ(LoadedServerModuleCount(), loaded);
}

struct ProgIdCase {
  const char* what;
  std::string lines;
  const char16_t* progId;
  HRESULT answer;
};

class ProgIdThroughTheRegistry : public RegisteredServers, public testing::WithParamInterface<ProgIdCase> {};

TEST_P(ProgIdThroughTheRegistry, AnswersTheClassOrCoEClassString) {
  const ProgIdCase& c = GetParam();
  Write(c.lines);
  // Starts as a real class id, so a failed lookup passes only if it resets the id to GUID_NULL.
  CLSID clsid = kClass;
  EXPECT_EQ(Hr(CLSIDFromProgID(c.progId, &clsid)), Hr(c.answer));
  EXPECT_EQ(clsid, c.answer == S_OK ? kClass : GUID_NULL);
}

const std::string kThing =
    "[HKEY_CLASSES_ROOT\\Thing.Sample.1\\CLSID]\r\n@=\"{7D1C2B3A-4E5F-4A6B-8C7D-9E0F1A2B3C4D}\"\r\n";

// A lookup tries CurVer first: Thing.Sample leads to Thing.Sample.1 and on to its CLSID. If CurVer
// names nothing registered, the key's own CLSID is used. Thing.A and Thing.B name each other, and
// that walk must end in an error. A class id that cannot be parsed counts as none, and a ProgID
// with a backslash does not reach into a subkey.
INSTANTIATE_TEST_SUITE_P(
    ProgIds, ProgIdThroughTheRegistry,
    testing::Values(
        ProgIdCase{"Registered", kThing, u"Thing.Sample.1", S_OK},
        ProgIdCase{"FoundWithoutCase", kThing, u"THING.SAMPLE.1", S_OK},
        ProgIdCase{"Unknown", kThing, u"Thing.Other", CO_E_CLASSSTRING},
        ProgIdCase{"Empty", kThing, u"", CO_E_CLASSSTRING},
        ProgIdCase{"WithABackslash", kThing, u"Thing.Sample.1\\CLSID", CO_E_CLASSSTRING},
        ProgIdCase{"MalformedClsid", "[HKEY_CLASSES_ROOT\\Thing.Bad\\CLSID]\r\n@=\"{7D1C2B3A}\"\r\n", u"Thing.Bad",
                   CO_E_CLASSSTRING},
        ProgIdCase{"CurVerFollowed", kThing + "[HKEY_CLASSES_ROOT\\Thing.Sample\\CurVer]\r\n@=\"Thing.Sample.1\"\r\n",
                   u"Thing.Sample", S_OK},
        ProgIdCase{"CurVerNamingNothingFallsBackOnCLSID",
                   "[HKEY_CLASSES_ROOT\\Thing.Sample\\CurVer]\r\n@=\"Thing.Gone.3\"\r\n"
                   "[HKEY_CLASSES_ROOT\\Thing.Sample\\CLSID]\r\n@=\"{7D1C2B3A-4E5F-4A6B-8C7D-9E0F1A2B3C4D}\"\r\n",
                   u"Thing.Sample", S_OK},
        ProgIdCase{"CurVerLoopEnds",
                   "[HKEY_CLASSES_ROOT\\Thing.A\\CurVer]\r\n@=\"Thing.B\"\r\n"
                   "[HKEY_CLASSES_ROOT\\Thing.B\\CurVer]\r\n@=\"Thing.A\"\r\n",
                   u"Thing.A", CO_E_CLASSSTRING}),
    [](const testing::TestParamInfo<ProgIdCase>& param) { return std::string(param.param.what); });

}  // namespace
