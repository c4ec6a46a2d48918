// A host of the installed kind: it knows the control only through its public interfaces and
// the registry. It registers the built module as a registration tool does (by loading it and
// calling its DllRegisterServer), creates the control by its ProgID, loads the example
// workpaper, reads a cell through the grid the control hosts, and lets go; then the module is
// unloaded. This program links the platform's shared runtime and none of the control's code.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "control/itabvine.h"
#include "platform/com/class_table.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/crt/utf8.h"
#include "platform/ole/ole_activation.h"
#include "platform/registry/registered_servers.h"
#include "platform/registry/registry_file.h"
#include "platform/win/window.h"

namespace {

using RegistrationFunction = HRESULT (*)();

// Loads the module, calls one of its registration entry points, and unloads it again.
HRESULT CallRegistration(const char* entryPoint) {
  void* module = dlopen(TABVINE_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (!module) return CO_E_ERRORINDLL;
  auto call = reinterpret_cast<RegistrationFunction>(dlsym(module, entryPoint));
  const HRESULT hr = call ? call() : CO_E_ERRORINDLL;
  dlclose(module);
  return hr;
}

bool ModuleIsLoaded() {
  void* module = dlopen(TABVINE_MODULE, RTLD_NOW | RTLD_NOLOAD);
  if (module) dlclose(module);
  return module != nullptr;
}

class RegisteredModule : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("tabvine-module-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    setenv("TABVINE_REGISTRY", (folder_ / "registry.reg").c_str(), 1);
    ASSERT_EQ(CallRegistration("DllRegisterServer"), S_OK);
    ASSERT_FALSE(ModuleIsLoaded());
  }
  void TearDown() override {
    EXPECT_EQ(CallRegistration("DllUnregisterServer"), S_OK);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
};

// The text of a grid cell, through the grid's own automation.
std::u16string CellText(IDispatch& grid, LONG row, LONG col) {
  std::u16string name = u"GridCellText";
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(grid.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  VARIANT arguments[2];  // the last argument first
  arguments[0].vt = VT_I4;
  arguments[0].lVal = col;
  arguments[1].vt = VT_I4;
  arguments[1].lVal = row;
  DISPPARAMS params{arguments, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(grid.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr), S_OK);
  std::u16string text = result.vt == VT_BSTR ? std::u16string(BstrView(result.bstrVal)) : u"(not a text)";
  VariantClear(&result);
  return text;
}

TEST_F(RegisteredModule, RegistrationNamesTheModulesRealPath) {
  const std::optional<RegistryHives> hives = LoadRegistry();
  ASSERT_TRUE(hives);
  const RegistryKey* server = hives->classesRoot.Subkey(u"CLSID");
  server = server ? server->Subkey(Utf8ToUtf16(GuidToString(CLSID_Tabvine))) : nullptr;
  server = server ? server->Subkey(u"InprocServer32") : nullptr;
  ASSERT_NE(server, nullptr);
  const RegistryValue* path = server->Value(u"");
  ASSERT_NE(path, nullptr);
  const std::u16string text(reinterpret_cast<const char16_t*>(path->data.data()), path->data.size() / 2 - 1);
  EXPECT_EQ(Utf16ToUtf8(text), std::filesystem::canonical(TABVINE_MODULE).string());
}

TEST_F(RegisteredModule, IsCreatedByProgIdUsedAndUnloadedWhenLetGo) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Tabvine.TabvineQx", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Tabvine);
  {
    ComPtr<ITabvine> control;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, ITabvine::iid, control.put_void()), S_OK);
    EXPECT_TRUE(ModuleIsLoaded());
    EXPECT_EQ(LoadedServerModuleCount(), 1u);
    ComPtr<IPersistStreamInit> persist;
    ASSERT_EQ(control->QueryInterface(IPersistStreamInit::iid, persist.put_void()), S_OK);
    ASSERT_EQ(persist->InitNew(), S_OK);
    const RECT rect{0, 0, 800, 600};
    HWND frame = CreateStandInWindow(nullptr, rect, nullptr);
    ComPtr<IOleObject> object;
    ASSERT_EQ(control->QueryInterface(IOleObject::iid, object.put_void()), S_OK);
    ASSERT_EQ(object->InPlaceActivate(frame, rect), S_OK);

    BSTR file = SysAllocString(Utf8ToUtf16(TABVINE_EXAMPLE));
    EXPECT_EQ(control->SetContent(&file), S_OK);
    SysFreeString(file);
    LONG rows = 0;
    EXPECT_EQ(control->get_NumRows(&rows), S_OK);
    EXPECT_EQ(rows, 48);
    ComPtr<IDispatch> grid;
    ASSERT_EQ(control->get_TheGrid(grid.put()), S_OK);
    EXPECT_EQ(Utf16ToUtf8(CellText(*grid.get(), 2, 0)), "Product sales");
    EXPECT_EQ(Utf16ToUtf8(CellText(*grid.get(), 40, 5)), "(24,780.00)");  // the net result's adjustments

    CoFreeUnusedLibraries();
    EXPECT_TRUE(ModuleIsLoaded()) << "the control still lives";
    grid.Release();
    ComPtr<IOleInPlaceObject> inPlace;
    ASSERT_EQ(control->QueryInterface(IOleInPlaceObject::iid, inPlace.put_void()), S_OK);
    EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    inPlace.Release();
    object.Release();
    persist.Release();
    control.Release();
    DestroyWindow(frame);
  }
  CoFreeUnusedLibraries();
  EXPECT_EQ(LoadedServerModuleCount(), 0u);
  EXPECT_FALSE(ModuleIsLoaded());
}

TEST_F(RegisteredModule, AHeldFactoryKeepsTheModuleLoaded) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void()), S_OK);
  CoFreeUnusedLibraries();
  EXPECT_TRUE(ModuleIsLoaded());
  void* other = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &other), S_OK);
  static_cast<IDispatch*>(other)->Release();
  factory.Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(ModuleIsLoaded());
}

}  // namespace
