// The class table: CLSID -> class object, ProgID -> CLSID, and creation through them.
// Hosted controls and system objects (the XML document) are created here by CLSID or ProgID.
#pragma once
#include <string_view>

#include "platform/com/unknown.h"

// Makes a new instance (outer may be null; a class that cannot be aggregated answers
// CLASS_E_NOAGGREGATION when it is not) and answers riid.
using CreateInstanceFunction = HRESULT (*)(IUnknown* outer, REFIID riid, void** object);

// Enters a class; a later entry for the same CLSID or ProgID replaces the earlier one.
// progId may be empty; ProgIDs are found without regard to ASCII case.
// A version-independent ProgID, when given, names the same class.
void RegisterComClass(REFCLSID clsid, std::u16string_view progId, CreateInstanceFunction create,
                      std::u16string_view versionIndependentProgId = {});
void UnregisterComClass(REFCLSID clsid);
// The creation function entered for the class; null when the table does not hold it.
CreateInstanceFunction EnteredCreateFunction(REFCLSID clsid);

// The standard class factory for a creation function. Its CreateInstance answers
// CLASS_E_NOAGGREGATION when given an outer object and any interface but IID_IUnknown.
// LockServer counts in the module lock; the factory itself holds none, so a host may keep it
// and the module can still unload. Factories are not counted as live objects.
HRESULT CreateClassFactory(CreateInstanceFunction create, REFIID riid, void** object);

// Creation asks the table first and then the registry, through the lookups that the
// registry's servers (platform/registry/registered_servers.h) enter as the program starts; a
// class that neither holds answers their codes (CO_E_CLASSSTRING and REGDB_E_CLASSNOTREG
// without them).
HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid);
// A new class factory for a class of the table; a registered module's class object otherwise.
HRESULT CoGetClassObject(REFCLSID clsid, REFIID riid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** object);

struct RegisteredClassLookup {
  HRESULT (*clsidFromProgId)(std::u16string_view progId, CLSID* clsid);
  HRESULT (*getClassObject)(REFCLSID clsid, REFIID riid, void** object);
};
void SetRegisteredClassLookup(RegisteredClassLookup lookup);

// Test switch: every creation of the class entered under this ProgID fails with code until
// cleared, through CoCreateInstance and through factories from CoGetClassObject alike.
void SetCreationFailure(std::u16string_view progId, HRESULT code);
void ClearCreationFailures();
