// TABVINELib's type information, read from the library's description (type_library.h): one
// ITypeLib with three types, in this order: ITabvineEvents (a dispatch interface), ITabvine
// (dual) and the coclass Tabvine.
//
// - ITabvine is described in its dispatch view (TKIND_DISPATCH, flagged dual): each member as
//   automation calls it, a property get answering its value as the result and taking only the
//   parameters before it, every other member answering nothing (VT_VOID). Its implemented
//   type -1 is the virtual-table view (TKIND_INTERFACE): every member answers an HRESULT and
//   takes all its parameters, a get's value last as [out, retval] through a pointer, each at
//   its offset in the virtual table after IUnknown's and IDispatch's seven slots.
// - ITabvineEvents's members take their parameters as declared and answer nothing.
// - The coclass implements ITabvine (its default interface) and ITabvineEvents (its default
//   source).
// A parameter passed by reference is a VT_PTR to its type. The inherited IDispatch and
// IUnknown are not described: the interfaces name no implemented type of their own.
//
// Every object holds its library, and every call makes new objects, so that nothing here is
// shared between callers and no reference cycle keeps anything alive.
#pragma once
#include "platform/ole/type_info.h"

HRESULT CreateTabvineTypeLibrary(ITypeLib** library);
// The type information of the type with that GUID (ITabvine's in its dispatch view).
HRESULT GetTabvineTypeInfo(REFGUID guid, ITypeInfo** info);
