#pragma once

// Makes file permissions apply to this process for its lifetime even when it
// runs as root: the capabilities that let root read, write and search any
// file are taken out of the effective set (they stay permitted and come back
// on destruction). As another user nothing changes.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvita::testing {

class FilePermissionsApply {
public:
    FilePermissionsApply() {
        if (::geteuid() != 0 || !read(saved_))
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        changed_ = write(lowered);
    }
    ~FilePermissionsApply() {
        if (changed_)
            write(saved_);
    }
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;

private:
    static bool read(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool write(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

} // namespace orvita::testing
