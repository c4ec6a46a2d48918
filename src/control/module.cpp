/*
 * Enters the control's class and the three it depends on; the flag is set before the first
 * registration, so a nested call returns at once.
 */
#include "control/module.h"

#include "control/tabvine_ctl.h"
#include "hosted/grid/grid_interface.h"
#include "hosted/printer/printer_control.h"
#include "platform/com/class_table.h"
#include "platform/xml/xml_document.h"

void ModuleStart() {
  static bool started = false;
  if (started) return;
  started = true;
  RegisterXmlDocumentClass();
  RegisterGridClass();
  RegisterPrinterClass();
  RegisterComClass(CLSID_Tabvine, u"Tabvine.TabvineQx.1", &CTabvineCtl::CreateInstance, u"Tabvine.TabvineQx");
}
