# Two commands do everything on a fresh Debian/Ubuntu machine:
#   make run    install what is missing, build, start the window
#   make test   install what is missing, build, run every test
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: run test deps build clean

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/app/selvane ]; then cd "$${SELVANE_DIR:-.}" && exec "$(CURDIR)/$(BUILD)/app/selvane"; \
	else echo "Everything is built; the window is not built yet."; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
