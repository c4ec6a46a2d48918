#include "platform/com/com_object.h"

void ComObjectBase::Destroy() {
  // A destructor that hands the object out and takes it back must not delete it twice.
  refs_ = 1;
  delete this;
}
