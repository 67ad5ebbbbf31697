#pragma once
// The program's use of memory, where the platform needs telling.
//
// Gives back to the system the memory the program has freed but its
// allocator still holds. glibc keeps what a worker thread frees in that
// thread's own arena, for that thread to use again: after the dashboard's
// background read on an agency's portfolio some 40 MB stay with the
// program, and the payments page's read, on other threads, may add its own
// beside it instead of reusing them. Costs a few milliseconds (about 12 on
// an agency's portfolio), and the faults of taking the memory again: it is
// called around work that takes and frees far more than that, not after
// every page. Elsewhere (the Windows heap gives freed memory back by
// itself) it does nothing.
void return_freed_memory();
