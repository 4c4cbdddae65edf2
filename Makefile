SHELL := /bin/bash
# Setup, build, run and test in one command each. Both install what Debian 12 lacks first.
BUILD_DIR ?= build
PACKAGES := qt6-base-dev qt6-multimedia-dev libadplug-dev libpng-dev libgtest-dev libbenchmark-dev \
            cmake ninja-build g++ xvfb xauth fonts-dejavu-core console-data zlib1g-dev
# What `make package` needs on top: dpkg-shlibdeps for the Depends line, file for CPack.
PACKAGE_TOOLS := dpkg-dev file
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 30

.PHONY: all deps configure build run test bench fuzz package clean

all: build

# Installs those of the Debian packages in $(1) that are missing.
install_missing = missing=""; for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	    $$SUDO apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

deps:
	@$(call install_missing,$(PACKAGES))

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR)/bin && ./tessarand

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARAND_BENCH=ON
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	@for b in $(BUILD_DIR)-bench/bin/bench_*; do echo "== $$b"; $$b; done

# Every reader under libFuzzer with AddressSanitizer and UBSan, FUZZ_SECONDS each, one after the
# other, starting from seeds written from scratch; a finding in one target does not stop the
# others. Not part of `make test`.
fuzz: deps
	@command -v clang++ >/dev/null || { if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	    $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq clang; }
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARAND_FUZZ=ON
	cmake --build $(BUILD_DIR)-fuzz -j $(JOBS)
	$(BUILD_DIR)-fuzz/bin/make_fuzz_seeds $(BUILD_DIR)-fuzz/seeds
	@failed=""; for f in $(BUILD_DIR)-fuzz/bin/*_fuzz; do name=$$(basename $$f); echo "== $$name"; \
	    mkdir -p $(BUILD_DIR)-fuzz/corpus/$$name; \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $$f -max_total_time=$(FUZZ_SECONDS) \
	        -max_len=70000 -print_final_stats=1 -artifact_prefix=$(BUILD_DIR)-fuzz/$$name- \
	        $(BUILD_DIR)-fuzz/corpus/$$name $(BUILD_DIR)-fuzz/seeds/$$name 2>&1 | \
	        tee $(BUILD_DIR)-fuzz/$$name.log | grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)"; \
	    test $${PIPESTATUS[0]} -eq 0 || failed="$$failed $$name"; done; \
	if [ -n "$$failed" ]; then echo "fuzz: failed:$$failed (see $(BUILD_DIR)-fuzz/<target>.log)"; exit 1; fi; \
	echo "fuzz: every target ran $(FUZZ_SECONDS) s without a finding"

# A Debian package from the install rules, built on its own without the tests. Not part of
# `make test`.
package: deps
	@$(call install_missing,$(PACKAGE_TOOLS))
	cmake -S . -B $(BUILD_DIR)-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARAND_TESTS=OFF
	cmake --build $(BUILD_DIR)-package -j $(JOBS)
	cd $(BUILD_DIR)-package && cpack -G DEB
	@ls $(BUILD_DIR)-package/tessarand_*.deb

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-fuzz $(BUILD_DIR)-package
