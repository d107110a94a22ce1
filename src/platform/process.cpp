/*
 * Starts a child program by fork and exec and blocks until it has ended; the functions at the end
 * steer how malloc keeps or returns free memory.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tuko {

bool RunProgram(const std::string& program, const std::string& argument, std::string& error) {
  // The child reports a failed exec through a close-on-exec pipe.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  pid_t pid = fork();
  if (pid < 0) {
    error = std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (pid == 0) {
    close(report[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                    nullptr};
    execvp(program.c_str(), argv);
    int err = errno;
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    // _exit leaves out the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run and be written twice.
    _exit(127);
  }
  // With the parent's write end open, the read below would never see end of file. A successful
  // exec closes the child's copy, so n is then 0.
  close(report[1]);
  int err = 0;
  ssize_t n;
  do n = read(report[0], &err, sizeof err); while (n < 0 && errno == EINTR);
  close(report[0]);
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (n == sizeof err) {
    error = std::strerror(err);
    return false;
  }
  return true;
}

}  // namespace tuko

#include <malloc.h>

namespace tuko {

void ReleaseHeapMemory() { malloc_trim(0); }

void KeepHeapMemory() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

}  // namespace tuko
