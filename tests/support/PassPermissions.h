#pragma once

namespace testsupport {

// Turns the calling thread's permission-passing capabilities
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) off or back on; they stay
// permitted, so they can come back. Root passes permission bits with them:
// off, it meets a file's or a folder's mode as a user does. False when the
// thread's capabilities could not be changed.
bool setPassPermissions(bool on);

} // namespace testsupport
