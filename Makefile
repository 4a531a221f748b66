# Lumorra: one command to set up, build and run; one to set up, build and test.
SHELL      := /bin/bash
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# WERROR=ON makes compiler warnings errors (CI does), WERROR=OFF stops it. Off at first, as other
# compilers warn anew; a build folder keeps the last choice, since every change rebuilds it all.
WERROR     ?=
FUZZ_PACKAGES := clang libclang-rt-14-dev
JOBS       ?= $(shell nproc)
PACKAGES   := g++ cmake make qt6-base-dev xvfb xauth fonts-liberation fonts-liberation2 libbenchmark-dev \
              libgif-dev libimagequant-dev libavcodec-dev libavformat-dev libavutil-dev libswscale-dev pkg-config \
              qt6-translations-l10n help2man dpkg-dev colord-data
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps fuzz-deps build build-program run test test-asan test-fuzz bench soak views-picture install package clean

all: build

# Installs those of the Debian packages named in $(1) that are missing; nothing when all are there.
define install_missing
	@missing=""; for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

# Configures the build folder $(1) with the settings $(2) (and the environment $(3)) every time:
# cheap when nothing changed, and it picks up new settings and a fix after a failed configure.
# A folder whose first configure failed has a cache but no build system, and that cache may hold
# what made it fail, so such a folder starts over.
define configure
	@if [ -f $(1)/CMakeCache.txt ] && [ ! -f $(1)/Makefile ] && [ ! -f $(1)/build.ninja ]; then \
	    echo "$(1) was never configured completely: starting it over"; \
	    rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
	fi
	$(3) cmake -S . -B $(1) $(if $(WERROR),-DLUMORRA_WERROR=$(WERROR)) $(2)
endef

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	cmake --build $(BUILD) -j $(JOBS)

# Only the program itself: started from the build folder, it reads its texts and presets from
# data/ here, and it starts in this folder, so its save dialogs do not propose the data folder.
build-program: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	cmake --build $(BUILD) -j $(JOBS) --target Lumorra

run: build-program
	$(BUILD)/Lumorra

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DLUMORRA_SANITIZE=ON -DLUMORRA_BENCH=OFF)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Each fuzz target runs for FUZZ_SECONDS on a copy of its corpus (new finds stay out of the repo),
# with limits on memory and on the time one input may take.
test-fuzz: fuzz-deps
	$(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORRA_FUZZ=ON -DLUMORRA_BENCH=OFF,CC=clang CXX=clang++)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_numbers fuzz_render_args fuzz_load_bmp \
	    fuzz_answer_options fuzz_presets
	@set -e; for t in numbers render_args load_bmp answer_options presets; do \
	    work=$(FUZZ_BUILD)/corpus/$$t; mkdir -p $$work; \
	    echo "== fuzz_$$t ($(FUZZ_SECONDS) s)"; \
	    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/fuzz/fuzz_$$t \
	        -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
	        -artifact_prefix=$(FUZZ_BUILD)/ $$work fuzz/corpus/$$t 2>&1 | tail -n 12; \
	    test $${PIPESTATUS[0]} -eq 0; \
	done

# The frame benchmarks, then the real window on a 1920x1080 X server of its own.
# ffmpeg, the program, is what the export is measured against; only the benchmarks need it.
BENCH_PACKAGES := ffmpeg

bench: build
	$(call install_missing,$(BENCH_PACKAGES))
	$(BUILD)/bench/lumorra-bench
	QT_QPA_PLATFORM=xcb tests/run-on-xvfb.sh $(BUILD)/bench/lumorra-window-bench

# 20,000 frames of one run; prints resident memory near the start and at the end.
soak: build
	$(BUILD)/bench/lumorra-soak 20000

# The README's picture of the linked views, made by the renderer command the README shows under
# it (the test tst_readmeviews runs the same line and compares): its finished picture goes to docs/.
views-picture: build
	rm -rf $(BUILD)/views-picture
	QT_QPA_PLATFORM=offscreen $(BUILD)/lumorra-render \
	    $$(sed -n 's|^build/lumorra-render ||p' README.md | sed 's|--out [^ ]*||') --out $(BUILD)/views-picture
	cp $(BUILD)/views-picture/frame-*.png docs/views.png

install: build
	cmake --install $(BUILD)

# A Debian package of both programs, their data, the desktop entry, icon, AppStream metadata and
# man pages, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
