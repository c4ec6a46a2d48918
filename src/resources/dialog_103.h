// Dialog 103: the control's window, a dialog that hosts the printer control (item 202) and the
// grid control (item 201), each created with its initial property data.
#pragma once
#include "platform/win/dialog.h"

inline constexpr int IDD_TABVINEQX = 103;
inline constexpr int IDC_GRID = 201;
inline constexpr int IDC_PRINTER = 202;

// 400 x 300 dialog units, "MS Sans Serif" 8 point; built once, never changed.
const DialogTemplate& TabvineDialogTemplate();
