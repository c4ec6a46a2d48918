// The constant texts of the content XML: element and attribute names, the fixed name lists and
// a few shared values. Every reader and writer of content takes its names from here, so a key
// is spelled once. The table is built when the module loads, before any control exists, and is
// never changed; names compare exactly (case-sensitive, whole text).
#pragma once
#include <array>

#include "platform/base/types.h"
#include "platform/com/bstr.h"

// Cell type codes: the position in KeyConstants::cellTypeNames.
inline constexpr LONG kTypeNumeric = 0;
inline constexpr LONG kTypeCalc = 1;
inline constexpr LONG kTypeText = 2;
inline constexpr LONG kTypeEnum = 3;
inline constexpr LONG kTypeDate = 4;
inline constexpr LONG kTypeFormula = 5;
inline constexpr LONG kTypeCheckBox = 6;
inline constexpr LONG kTypeNone = 7;

// Alignment codes: the position in KeyConstants::alignmentNames.
inline constexpr LONG kAlignLeftTop = 0;
inline constexpr LONG kAlignLeftCenter = 1;
inline constexpr LONG kAlignLeftBottom = 2;
inline constexpr LONG kAlignCenterTop = 3;
inline constexpr LONG kAlignCenterCenter = 4;
inline constexpr LONG kAlignCenterBottom = 5;
inline constexpr LONG kAlignRightTop = 6;
inline constexpr LONG kAlignRightCenter = 7;
inline constexpr LONG kAlignRightBottom = 8;
inline constexpr LONG kAlignGeneral = 9;

struct KeyConstants {
  // Element names.
  bstr_t elemG{u"G"};
  bstr_t elemO{u"O"};
  bstr_t elemFI{u"FI"};
  bstr_t elemCols{u"Cols"};
  bstr_t elemC{u"C"};
  bstr_t elemRows{u"Rows"};
  bstr_t elemR{u"R"};
  bstr_t elemL{u"L"};
  bstr_t elemCells{u"Cells"};
  bstr_t elemCL{u"CL"};
  bstr_t elemCI{u"CI"};
  bstr_t elemCD{u"CD"};
  bstr_t elemHL{u"HL"};

  // Attributes of G.
  bstr_t attrNC{u"NC"};
  bstr_t attrNR{u"NR"};
  bstr_t attrFA{u"FA"};
  bstr_t attrSZ{u"SZ"};
  bstr_t attrAutoSelectRow1{u"AutoSelectRow1"};
  bstr_t attrAutoSelectRow2{u"AutoSelectRow2"};
  bstr_t attrAutoSelectCol1{u"AutoSelectCol1"};
  bstr_t attrAutoSelectCol2{u"AutoSelectCol2"};

  // Attributes of C, R and CL (several also on G); "M" and "C" also start the numbered series.
  bstr_t attrN{u"N"};
  bstr_t attrD{u"D"};
  bstr_t attrDV{u"DV"};
  bstr_t attrE{u"E"};
  bstr_t attrAE{u"AE"};
  bstr_t attrDE{u"DE"};
  bstr_t attrM{u"M"};
  bstr_t attrEM{u"EM"};
  bstr_t attrA{u"A"};
  bstr_t attrW{u"W"};
  bstr_t attrO{u"O"};
  bstr_t attrL{u"L"};
  bstr_t attrV{u"V"};
  bstr_t attrS{u"S"};
  bstr_t attrSP{u"SP"};
  bstr_t attrCS{u"CS"};
  bstr_t attrR{u"R"};
  bstr_t attrC{u"C"};
  bstr_t attrVM{u"VM"};
  bstr_t attrFC{u"FC"};

  // Members of FI (attributes or child elements).
  bstr_t fmtTF{u"TF"};
  bstr_t fmtTS{u"TS"};
  bstr_t fmtBC{u"BC"};
  bstr_t fmtFC{u"FC"};
  bstr_t fmtI{u"I"};
  bstr_t fmtB{u"B"};
  bstr_t fmtU{u"U"};

  // Attributes of CD: the line style and the five markers.
  bstr_t attrT{u"T"};
  bstr_t attrUL{u"UL"};
  bstr_t attrUR{u"UR"};
  bstr_t attrLL{u"LL"};
  bstr_t attrLR{u"LR"};
  // The asterisk marker shares "A" with the alignment attribute.

  // Name lists; the position is the code.
  std::array<bstr_t, 7> cellTypeNames{u"Numeric", u"Calc", u"Text", u"Enum", u"Date", u"Formula", u"CheckBox"};
  std::array<bstr_t, 10> alignmentNames{u"LeftTop",      u"LeftCenter", u"LeftBottom",  u"CenterTop",   u"CenterCenter",
                                        u"CenterBottom", u"RightTop",   u"RightCenter", u"RightBottom", u"General"};
  bstr_t lineStyleLine{u"line"};
  bstr_t lineStyleDoubleLine{u"doubleline"};
  bstr_t lineStyleOverLine{u"overline"};
  bstr_t lineStyleOverAndSingleLine{u"overAndSingleLine"};
  bstr_t lineStyleOverAndDoubleLine{u"overAndDoubleLine"};
  bstr_t lineStyleLeftLine{u"leftline"};
  bstr_t lineStyleRightLine{u"rightline"};

  // Other shared texts.
  bstr_t flagTrue{u"1"};
  bstr_t flagFalse{u"0"};
  bstr_t headerFontName{u"Arial "};  // the trailing blank is part of the name the grid gets
  bstr_t dataFontName{u"Courier New"};
  bstr_t gridFontSize{u"8"};
  bstr_t lockedBackColor{u"13434879"};  // 0xCCFFFF, light yellow
  bstr_t dateEditMask{u"90/90/0000"};
  bstr_t pathFirstText{u"./text()"};  // the DOM path of an element's text children
};

// The one table. It is built during static initialisation, so every later use finds it whole.
const KeyConstants& Keys();

// "M" + 0, 1, 2, ... and "C" + 0..24: the constant followed by the decimal number.
bstr_t NumberedKey(const bstr_t& prefix, LONG number);
