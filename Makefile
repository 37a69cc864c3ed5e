# Thin wrapper over the CMake presets; see README.md.
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-asan bench package clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/Tumbel2/Tumbel2

test: build
	ctest --preset default -j $(JOBS)
	$(MAKE) test-asan

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The Debian package build/tumbel2_<version>_<arch>.deb; install it with apt install ./build/<file>.
package: build
	cmake --build --preset default --target package

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	bash bench/run.sh build-bench
	bash bench/generator_run.sh build-bench

clean:
	rm -rf build build-asan build-bench
