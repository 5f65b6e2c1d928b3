// memmem_find: the benchmark's yardstick for adversarial patterns. Lists the files under a
// folder that hold the bytes of a pattern file, found with glibc's memmem, which stays linear
// on any pattern. One thread; each file is read in chunks, the last pattern length - 1 bytes
// of one chunk kept in front of the next.
//
//   memmem_find PATTERN_FILE FOLDER   exit status 0 when a file was listed, 1 when none, 2 on error
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

struct search {
  const unsigned char* pattern;
  size_t pattern_size;
  unsigned char* buffer;
  size_t chunk;  // bytes read at a time, behind the kept tail
  int found_any;
};

static int file_holds(struct search* s, int fd) {
  size_t kept = 0;
  for (;;) {
    ssize_t n = read(fd, s->buffer + kept, s->chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    size_t filled = kept + (size_t)n;
    if (memmem(s->buffer, filled, s->pattern, s->pattern_size) != NULL) return 1;
    kept = s->pattern_size - 1 < filled ? s->pattern_size - 1 : filled;
    memmove(s->buffer, s->buffer + filled - kept, kept);
  }
}

static void walk(struct search* s, const char* folder) {
  DIR* dir = opendir(folder);
  if (dir == NULL) {
    fprintf(stderr, "memmem_find: %s: %s\n", folder, strerror(errno));
    return;
  }
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    size_t length = strlen(folder) + 1 + strlen(name) + 1;
    char* path = malloc(length);
    if (path == NULL) abort();
    snprintf(path, length, "%s/%s", folder, name);
    struct stat info;
    // Links are not followed, as the other tools do by default.
    if (lstat(path, &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        walk(s, path);
      } else if (S_ISREG(info.st_mode)) {
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
          if (file_holds(s, fd)) {
            puts(path);
            s->found_any = 1;
          }
          close(fd);
        }
      }
    }
    free(path);
  }
  closedir(dir);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: memmem_find PATTERN_FILE FOLDER\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (f == NULL) {
    fprintf(stderr, "memmem_find: %s: %s\n", argv[1], strerror(errno));
    return 2;
  }
  unsigned char* pattern = NULL;
  size_t size = 0;
  for (size_t capacity = 0;;) {
    if (size == capacity) {
      capacity = capacity ? 2 * capacity : 4096;
      pattern = realloc(pattern, capacity);
      if (pattern == NULL) abort();
    }
    size_t n = fread(pattern + size, 1, capacity - size, f);
    if (n == 0) break;
    size += n;
  }
  fclose(f);
  if (size == 0) {
    fprintf(stderr, "memmem_find: the pattern file is empty\n");
    return 2;
  }
  struct search s = {pattern, size, NULL, 1 << 20, 0};
  if (s.chunk < 4 * size) s.chunk = 4 * size;
  s.buffer = malloc(s.chunk + size);
  if (s.buffer == NULL) abort();
  walk(&s, argv[2]);
  free(s.buffer);
  free(pattern);
  return s.found_any ? 0 : 1;
}
