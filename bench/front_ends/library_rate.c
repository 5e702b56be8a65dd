/* Times libquarnel's quarnel_convert on the rows of a table ("field\ttext"
 * lines), read into memory first: prints the rows converted and the CPU
 * seconds the conversions alone took.
 *
 *     library_rate TABLE */
#include <quarnel.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double cpu_seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: library_rate TABLE\n");
    return 2;
  }
  FILE *file = fopen(argv[1], "rb");
  if (file == NULL) {
    perror(argv[1]);
    return 2;
  }
  fseek(file, 0, SEEK_END);
  const long size = ftell(file);
  rewind(file);
  char *table = malloc((size_t)size + 1);
  if (table == NULL || fread(table, 1, (size_t)size, file) != (size_t)size) {
    fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  table[size] = '\0';
  fclose(file);

  /* Each line becomes a field (NUL-terminated at its tab) and a text. */
  size_t rows = 0;
  for (long i = 0; i < size; ++i) rows += table[i] == '\n';
  char **fields = malloc(rows * sizeof *fields);
  char **texts = malloc(rows * sizeof *texts);
  size_t *lengths = malloc(rows * sizeof *lengths);
  size_t count = 0;
  for (char *line = table; count < rows; ++count) {
    char *tab = strchr(line, '\t');
    char *end = strchr(line, '\n');
    *tab = '\0';
    fields[count] = line;
    texts[count] = tab + 1;
    lengths[count] = (size_t)(end - (tab + 1));
    line = end + 1;
  }

  char result[256];
  size_t length, total = 0;
  const double start = cpu_seconds();
  for (size_t i = 0; i < count; ++i) {
    quarnel_convert(fields[i], texts[i], lengths[i], '.', result, sizeof result, &length);
    total += length;
  }
  const double seconds = cpu_seconds() - start;
  printf("%zu %.6f %zu\n", count, seconds, total);
  return 0;
}
