// Marks the few symbols the module exports; everything else stays hidden.
#ifndef ORVEX_MODULE_EXPORT_H
#define ORVEX_MODULE_EXPORT_H

#if defined(_WIN32)
#define MODULE_EXPORT __declspec(dllexport)
#else
#define MODULE_EXPORT __attribute__((visibility("default")))
#endif

#endif
