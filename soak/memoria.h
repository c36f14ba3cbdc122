#pragma once

namespace soak {

// The process's resident memory now (VmRSS), in kB; 0 when it cannot be read.
long memoriaResidenteKb();

} // namespace soak
