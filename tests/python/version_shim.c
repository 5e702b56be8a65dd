/* A stand-in for libquarnel's quarnel_version(), loaded ahead of the
 * library (LD_PRELOAD), so that the module meets a library of another
 * version: SHIM_VERSION. */
const char *quarnel_version(void);

const char *quarnel_version(void) { return SHIM_VERSION; }
