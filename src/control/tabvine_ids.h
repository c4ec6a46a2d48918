// The identifiers of the server, fixed once: they are in the registry of every machine that
// registered the module and in every host built against these headers, so they never change.
#pragma once
#include "platform/com/guid.h"

// The dual interface ITabvine.
inline constexpr IID IID_ITabvine = MakeGuid("3F6A2C01-8E4B-4C7A-9D15-6B0E2A7C4F10");
// The outgoing dispatch interface ITabvineEvents.
inline constexpr IID DIID_ITabvineEvents = MakeGuid("3F6A2C02-8E4B-4C7A-9D15-6B0E2A7C4F10");
// The class "TabvineQx Class", ProgIDs "Tabvine.TabvineQx.1" and "Tabvine.TabvineQx".
inline constexpr CLSID CLSID_Tabvine = MakeGuid("3F6A2C03-8E4B-4C7A-9D15-6B0E2A7C4F10");
// The type library TABVINELib 1.0.
inline constexpr GUID LIBID_TABVINELib = MakeGuid("3F6A2C04-8E4B-4C7A-9D15-6B0E2A7C4F10");
