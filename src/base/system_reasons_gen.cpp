// Writes the reasons of the web build's system errors (system_reasons_web.cpp)
// in the words of the build machine's C library: a build-time program, not part
// of lns.
//
//   system_reasons_gen OUTPUT
//
// Each error by its name, so that the web build gives each its own number.
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The error names of Linux, which Emscripten's C library has too.
const struct {
  // The macro's own spelling: # keeps its argument unexpanded, so E(ENOENT) stores "ENOENT" here
  // and the value of ENOENT in `number`. Written out as an identifier, it takes its value from the
  // <cerrno> of whatever build compiles the output.
  const char* name;
  // The build machine's value, used only to ask its strerror for the text; it is never written,
  // since another platform may number the same error differently.
  int number;
} kErrors[] = {
#define E(name) {#name, name},
    E(EPERM) E(ENOENT) E(ESRCH) E(EINTR) E(EIO) E(ENXIO) E(E2BIG) E(ENOEXEC) E(EBADF) E(ECHILD) E(
        EAGAIN) E(ENOMEM) E(EACCES) E(EFAULT) E(EBUSY) E(EEXIST) E(EXDEV) E(ENODEV) E(ENOTDIR)
        E(EISDIR) E(EINVAL) E(ENFILE) E(EMFILE) E(ENOTTY) E(ETXTBSY) E(EFBIG) E(ENOSPC) E(ESPIPE) E(
            EROFS) E(EMLINK) E(EPIPE) E(EDOM) E(ERANGE) E(EDEADLK) E(ENAMETOOLONG) E(ENOLCK)
            E(ENOSYS) E(ENOTEMPTY) E(ELOOP) E(ENOMSG) E(EIDRM) E(ENOLINK) E(EPROTO) E(EMULTIHOP) E(
                EBADMSG) E(EOVERFLOW) E(EILSEQ) E(ENOTSOCK) E(EDESTADDRREQ) E(EMSGSIZE)
                E(EPROTOTYPE) E(ENOPROTOOPT) E(EPROTONOSUPPORT) E(EAFNOSUPPORT) E(EADDRINUSE) E(
                    EADDRNOTAVAIL) E(ENETDOWN) E(ENETUNREACH) E(ENETRESET) E(ECONNABORTED)
                    E(ECONNRESET) E(ENOBUFS) E(EISCONN) E(ENOTCONN) E(ETIMEDOUT) E(ECONNREFUSED) E(
                        EHOSTUNREACH) E(EALREADY)
                        E(EINPROGRESS) E(ESTALE) E(EDQUOT) E(ECANCELED) E(EOWNERDEAD) E(
                            ENOTRECOVERABLE) E(ENOSTR) E(EBFONT) E(EBADSLT) E(EBADRQC) E(ENOANO)
                            E(ENOTBLK) E(ECHRNG) E(EL3HLT) E(EL3RST)
                                E(ELNRNG) E(EUNATCH) E(ENOCSI) E(EL2HLT) E(EBADE) E(EBADR) E(
                                    EXFULL) E(ENODATA) E(ETIME) E(ENOSR) E(ENONET) E(ENOPKG)
                                    E(EREMOTE) E(EADV) E(ESRMNT) E(ECOMM) E(EDOTDOT) E(ENOTUNIQ) E(
                                        EBADFD) E(EREMCHG) E(ELIBACC) E(ELIBBAD)
                                        E(ELIBSCN) E(ELIBMAX) E(ELIBEXEC) E(ERESTART) E(ESTRPIPE) E(
                                            EUSERS) E(ESOCKTNOSUPPORT) E(EOPNOTSUPP) E(EPFNOSUPPORT)
                                            E(ESHUTDOWN) E(ETOOMANYREFS) E(EHOSTDOWN) E(EUCLEAN)
                                                E(ENOTNAM) E(ENAVAIL) E(EISNAM)
                                                    E(EREMOTEIO) E(ENOMEDIUM) E(EMEDIUMTYPE)
                                                        E(ENOKEY) E(EKEYEXPIRED) E(EKEYREVOKED)
                                                            E(EKEYREJECTED) E(ERFKILL) E(EHWPOISON)
                                                                E(EL2NSYNC)
#undef E
};

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage exits with 2, a file that cannot be written with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: system_reasons_gen OUTPUT\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "system_reasons_gen: cannot write %s: %s\n", argv[1],
                 std::strerror(errno));
    return 1;
  }
  std::fprintf(out, "// Written by system_reasons_gen from the build machine's C library.\n\n");
  // Zero has no error name, so its entry is written by hand, ahead of the table. The output uses
  // `Reason` without defining it: the including file must declare that type first, with the number
  // before the text.
  std::fprintf(out, "constexpr Reason kReasons[] = {\n    {0, \"%s\"},\n", std::strerror(0));
  // With glibc, ENOENT becomes {ENOENT, "No such file or directory"}. The text goes between the
  // quotes as it is, so it must hold no quote or backslash.
  for (const auto& e : kErrors)
    std::fprintf(out, "    {%s, \"%s\"},\n", e.name, std::strerror(e.number));
  std::fprintf(out, "};\n");
  // The writes above are not checked one by one, so a full disk shows up here. The flush pushes
  // out what is still buffered, ferror remembers an earlier failed write, and fclose comes last
  // because the stream may not be used after it.
  if (std::fflush(out) != 0 || std::ferror(out) || std::fclose(out) != 0) {
    std::fprintf(stderr, "system_reasons_gen: cannot write %s: %s\n", argv[1],
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
