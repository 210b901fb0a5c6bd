#pragma once
// Reading shares the descriptor owner of the layer that writes files.

#include "publish/file_descriptor.h"

namespace io {

using publish::FileDescriptor;

}  // namespace io
