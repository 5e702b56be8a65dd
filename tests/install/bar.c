/* A program of one's own on the installed library: prints 1 bar in psi. */
#include <quarnel.h>
#include <stdio.h>

int main(void) {
  char psi[32];
  int status = quarnel_convert("bar", "1", 1, '.', psi, sizeof psi, NULL);
  puts(psi);
  return status;
}
