# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands do everything on a fresh Debian/Ubuntu machine (./make.sh
# first installs make itself and what the build needs):
#   make run      build the window and the almanac, start the window
#   make test     build everything, run every test, then build and run every
#                 test again with AddressSanitizer and UndefinedBehaviorSanitizer
#                 (that build also takes every warning for an error)
#   make package  build the two programs and the Debian package, in $(BUILD)
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
# What run builds: the two programs and the almanac's generated manual page,
# everything `cmake --install` takes (which builds nothing itself).
PROGRAMS := selvane selvane-almanac almanac-manpage-page

.PHONY: run test test-release test-sanitize package deps configure programs build clean

# make.sh has looked already when it says so.
deps:
ifneq ($(SELVANE_DEPS),checked)
	@bash tools/install-deps.sh $(MAKECMDGOALS)
endif

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: programs
	exec $(BUILD)/app/selvane

test: test-release test-sanitize

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
	  -DSELVANE_SANITIZE=ON -DSELVANE_BENCH=OFF -DSELVANE_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

package: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
