#include "resources/registry_script_102.h"

// MiscStatus 1 is 131473 (0x20191): recompose on resize, cannot link inside, inside-out,
// activate when visible, set client site first.
const std::u16string_view kRegistryScript102 =
    uR"(HKCR
{
    Tabvine.TabvineQx.1 = s 'TabvineQx Class'
    {
        CLSID = s '%CLSID%'
    }
    Tabvine.TabvineQx = s 'TabvineQx Class'
    {
        CLSID = s '%CLSID%'
        CurVer = s 'Tabvine.TabvineQx.1'
    }
    NoRemove CLSID
    {
        ForceRemove %CLSID% = s 'TabvineQx Class'
        {
            ProgID = s 'Tabvine.TabvineQx.1'
            VersionIndependentProgID = s 'Tabvine.TabvineQx'
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Control'
            ForceRemove 'Insertable'
            ForceRemove 'ToolboxBitmap32' = s '%MODULE%, 101'
            'MiscStatus' = s '0'
            {
                '1' = s '131473'
            }
            'TypeLib' = s '%LIBID%'
            'Version' = s '1.0'
        }
    }
}
)";
