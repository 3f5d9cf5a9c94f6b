#pragma once
// The base services: configuration, paths, files, processes, modules, clock and message catalogues.

#include <platform/base/catalogue.h>
#include <platform/base/clock.h>
#include <platform/base/config.h>
#include <platform/base/files.h>
#include <platform/base/modules.h>
#include <platform/base/paths.h>
#include <platform/base/process.h>
