#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>

/** Makes the system refuse every new thread (and process) the calling thread asks for, as a
    system out of threads or memory does: the calls that make them fail with EAGAIN from
    now on. Only the calling thread and what it starts afterwards are affected, so a test
    calls it on a thread of its own (the test's other threads carry on as before). False
    when the system doesn't offer the filter. */
inline bool refuseNewThreadsOnThisThread()
{
    // clang-format off
    sock_filter filter[] = {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 2, 0),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EAGAIN & SECCOMP_RET_DATA)),
    };
    // clang-format on
    sock_fprog program { (unsigned short) (sizeof (filter) / sizeof (filter[0])), filter };
    return ::prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
