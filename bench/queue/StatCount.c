/* Counts the file-status calls of the thread that turned the count on: the queue
 * bench's GUI thread. The definitions below come before the C library's for the whole
 * program (the executable exports them), so the toolkit's and the queue's calls pass
 * here; each one is counted and handed on to the C library. No system header declares
 * these names here, so their types are left open (the buffers are passed through). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>

static pthread_t g_thread;
static atomic_int g_on;
static atomic_long g_calls;

void mc_stat_count_start(void) {
  g_thread = pthread_self();
  atomic_store(&g_calls, 0);
  atomic_store(&g_on, 1);
}
long mc_stat_count_stop(void) {
  atomic_store(&g_on, 0);
  return atomic_load(&g_calls);
}

static void count(void) {
  if (atomic_load(&g_on) && pthread_equal(pthread_self(), g_thread)) atomic_fetch_add(&g_calls, 1);
}

typedef int (*stat_fn)(const char*, void*);
typedef int (*access_fn)(const char*, int);

#define PASS_STAT(name)                                  \
  int name(const char* path, void* buf) {               \
    static stat_fn next;                                 \
    if (!next) next = (stat_fn)dlsym(RTLD_NEXT, #name); \
    count();                                             \
    return next(path, buf);                              \
  }
PASS_STAT(stat)
PASS_STAT(lstat)
PASS_STAT(stat64)
PASS_STAT(lstat64)

int access(const char* path, int mode) {
  static access_fn next;
  if (!next) next = (access_fn)dlsym(RTLD_NEXT, "access");
  count();
  return next(path, mode);
}
