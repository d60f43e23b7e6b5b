// Shared by the tests of refused saves: file permissions that bind the test even when it runs as
// root.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

/** While it lives, the calling thread is refused what file permissions refuse, even as root:
    root reads and writes past them through two capabilities, which this thread alone gives up
    for the time (the test runs the editor on this thread). `active` is false where they could
    not be given up. */
struct FilePermissionsBind
{
    FilePermissionsBind()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall (SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active = syscall (SYS_capset, &header, reduced) == 0;
    }

    ~FilePermissionsBind()
    {
        if (active)
            syscall (SYS_capset, &header, saved);
    }

    FilePermissionsBind (const FilePermissionsBind&) = delete;
    FilePermissionsBind& operator= (const FilePermissionsBind&) = delete;

    bool active = false;
    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
};
