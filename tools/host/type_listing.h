// The control's type information as the host program prints it, read through ITypeLib and
// ITypeInfo as any automation client reads it: the library, the coclass with its interfaces,
// then each interface with one line per member, in the order of the type information:
//
//   library TABVINELib 1.0 "tabvineqx 1.0 Type Library"
//   coclass Tabvine "TabvineQx Class": default ITabvine, default source ITabvineEvents
//   interface ITabvine (dual) "ITabvine Interface"
//     12 get linkText(row: long, col: long, linknum: long) -> BSTR "property LinkText"
//     1 put NumRows(long) -> void "property NumRows"
//
// A put's value is unnamed, as the type information leaves it.
#pragma once
#include <string>
#include <vector>

#include "platform/ole/type_info.h"

// From the coclass's type information (what IProvideClassInfo hands out).
std::vector<std::string> TypeListing(ITypeInfo& coclass);
