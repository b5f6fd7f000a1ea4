# Zanquira II - top-level build.
#   make            Release build (build/release/zanquira)
#   make run        build the engine alone (no tests, no benchmarks), then
#                   start the console
#   make test       build, then run every test in Release and under ASan+UBSan
#   make test-clang the Release tests built with clang++ (build/clang)
#   make test-tsan  the tests built with ThreadSanitizer (build/tsan)
#   make layers     the include-layering check (scripts/check_layers.sh)
#   make bench      build, then run the benchmarks
#   make install    install the binary under $(PREFIX)/bin and the manual
#                   page under $(PREFIX)/share/man/man6
#   make EXE=name   leave the Release binary at ./name
#   WERROR=ON       warnings are errors (CI)
PREFIX ?= /usr/local
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE  ?= cmake
REL    := build/release
SAN    := build/sanitize
CLANG  := build/clang
TSAN   := build/tsan
AUDIT  := build/audit
WERROR ?= OFF
CONFIG := -DZQ_WERROR=$(WERROR)

.PHONY: all release sanitize clang tsan audit run test test-release test-sanitize test-clang test-tsan layers bench install clean fuzz

all: release
ifneq ($(EXE),)
	cp $(REL)/zanquira ./$(EXE)
endif

release:
	$(CMAKE) -S . -B $(REL) -DCMAKE_BUILD_TYPE=Release $(CONFIG) > /dev/null
	$(CMAKE) --build $(REL) -j $(JOBS)

sanitize:
	$(CMAKE) -S . -B $(SAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_SANITIZE=ON $(CONFIG) > /dev/null
	$(CMAKE) --build $(SAN) -j $(JOBS)

clang:
	$(CMAKE) -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ $(CONFIG) > /dev/null
	$(CMAKE) --build $(CLANG) -j $(JOBS)

tsan:
	$(CMAKE) -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_TSAN=ON $(CONFIG) > /dev/null
	$(CMAKE) --build $(TSAN) -j $(JOBS)

# The pruning audit's build: "build/audit/zanquira audit" (search/audit.h).
audit:
	$(CMAKE) -S . -B $(AUDIT) -DCMAKE_BUILD_TYPE=Release -DZQ_AUDIT=ON -DZQ_TESTS=OFF $(CONFIG) > /dev/null
	$(CMAKE) --build $(AUDIT) -j $(JOBS) --target zanquira

# The console leaves with status 1 on "Q" and at end of input: that is a
# normal end of play, not a failed target.
run:
	$(CMAKE) -S . -B $(REL) -DCMAKE_BUILD_TYPE=Release $(CONFIG) > /dev/null
	$(CMAKE) --build $(REL) -j $(JOBS) --target zanquira
	./$(REL)/zanquira || [ $$? -eq 1 ]

test: test-release test-sanitize

test-release: release
	cd $(REL) && ctest --output-on-failure -j $(JOBS)

test-sanitize: sanitize
	cd $(SAN) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test-clang: clang
	cd $(CLANG) && ctest --output-on-failure -j $(JOBS)

# A race report ends the process that has it, the engine under test
# included, so that the test sees it fail.
test-tsan: tsan
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1:abort_on_error=1 ctest --output-on-failure -j $(JOBS)

layers:
	sh scripts/check_layers.sh

bench: release
	./$(REL)/zanquira bench
	./$(REL)/zq_eval_bench

install: release
	install -d $(DESTDIR)$(PREFIX)/bin
	install -m 755 $(REL)/zanquira $(DESTDIR)$(PREFIX)/bin/zanquira
	install -d $(DESTDIR)$(PREFIX)/share/man/man6
	install -m 644 doc/zanquira.6 $(DESTDIR)$(PREFIX)/share/man/man6/zanquira.6

# Every fuzz target for FUZZ_SECONDS, all of them side by side, each from its
# seed corpus in tests/fuzz; a target that finds a fault shows its log's end.
FUZZ_SECONDS ?= 60
FUZZ := build/fuzz
fuzz:
	$(CMAKE) -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZQ_FUZZ=ON $(CONFIG) > /dev/null
	$(CMAKE) --build $(FUZZ) -j $(JOBS)
	@for t in $(FUZZ)/fuzz_*; do \
	  [ -x $$t ] || continue; \
	  name=$$(basename $$t); kind=$${name#fuzz_}; corpus=$(FUZZ)/corpus/$$kind; \
	  mkdir -p $$corpus; cp tests/fuzz/corpus/$$kind/* $$corpus/ 2>/dev/null || true; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  ( ASAN_OPTIONS=detect_leaks=0 $$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	      -print_final_stats=1 $$corpus > $(FUZZ)/$$name.log 2>&1; echo $$? > $(FUZZ)/$$name.status ) & \
	done; wait; \
	status=0; for t in $(FUZZ)/fuzz_*; do \
	  [ -x $$t ] || continue; name=$$(basename $$t); \
	  if [ "$$(cat $(FUZZ)/$$name.status)" = 0 ]; then \
	    echo "$$name: $$(grep -E 'stat::number_of_executed_units' $(FUZZ)/$$name.log)"; \
	  else \
	    echo "== $$name failed"; tail -n 60 $(FUZZ)/$$name.log; status=1; \
	  fi; \
	done; exit $$status

clean:
	rm -rf build
