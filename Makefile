# Thin wrapper over the CMake presets; see README.md.
JOBS ?= $(shell nproc)

.PHONY: deps configure build program run test test-default test-asan bench package clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake --preset default

# The program and its folder only: what `make run` needs before the window can show.
program: configure
	cmake --build --preset default -j $(JOBS) --target Tumbel2

build: configure
	cmake --build --preset default -j $(JOBS)

run: program
	./build/Tumbel2/Tumbel2

# Both halves run whatever the first one gives; then a summary of each, and the run fails if
# either failed.
test:
	@status=0; \
	$(MAKE) --no-print-directory test-default || status=1; \
	$(MAKE) --no-print-directory test-asan || status=1; \
	bash scripts/test-summary.sh "default build" build/ctest.log; \
	bash scripts/test-summary.sh "sanitizer build" build-asan/ctest.log; \
	exit $$status

test-default: build
	rm -f build/ctest.log
	ctest --preset default -j $(JOBS) --output-log build/ctest.log

test-asan: deps
	rm -f build-asan/ctest.log
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) --output-log build-asan/ctest.log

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
