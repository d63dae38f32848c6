# The two commands: `make run` and `make test` (see README.md).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: run test bench deps build-release build-test

deps:
	@scripts/install-deps

build-release: deps
	cmake -S . -B build/release -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DTESSIVO_TESTS=OFF
	@rm -f build/release/*_autogen/timestamp  # let moc see headers added since the last build
	cmake --build build/release -j $(JOBS)

run: build-release
	./build/release/tessivo

build-test: deps
	cmake -S . -B build/test -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DTESSIVO_SANITIZE=ON -DTESSIVO_SHARED_LIBS=ON
	@rm -f build/test/*_autogen/timestamp build/test/tests/*_autogen/timestamp
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DTESSIVO_TESTS=OFF -DTESSIVO_BENCH=ON
	@rm -f build/bench/*_autogen/timestamp build/bench/bench/*_autogen/timestamp
	cmake --build build/bench -j $(JOBS)
	./build/bench/bench/tessivo_bench
