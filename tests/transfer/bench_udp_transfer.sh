#!/usr/bin/env bash
# The transfer benchmark's set-up, run by hand as root: a network namespace of its own with only
# its loopback up, made to cut segmented sends into datagrams on their way out as a network card
# without segmentation offload does (gso_max_segs 1), an nftables rule where the loopback takes
# datagrams in that drops the given share of UDP datagrams (numgen random mod 100 < N; every
# datagram passes it once, either way, and one by one, also those of a segmented send), UDT4's
# sendfile/recvfile built from libudt-dev's examples, the file in tmpfs, then
# bench_udp_transfer. The namespace goes at the end.
#   tests/transfer/bench_udp_transfer.sh BUILD_DIR LOSS_PERCENT SIZE_MIB ROUNDS [MAX_RATE]
set -euo pipefail
build=$(readlink -f "$1"); loss=$2; size=$3; rounds=$4; rate=${5:-0}
udt=$build/bench-udt
mkdir -p "$udt"
for p in sendfile recvfile; do
  [ -x "$udt/$p" ] || g++ -O2 -o "$udt/$p" /usr/share/doc/libudt-dev/examples/$p.cpp -I/usr/include/udt -ludt -lpthread
done
cleanup() { ip netns del qvb 2>/dev/null || true; }
trap cleanup EXIT
cleanup
ip netns add qvb
ip -n qvb link set lo up
ip -n qvb link set dev lo gso_max_segs 1
if [ "$loss" -gt 0 ]; then
  ip netns exec qvb nft add table netdev qvb
  ip netns exec qvb nft add chain netdev qvb in '{ type filter hook ingress device lo priority 0 ; }'
  ip netns exec qvb nft add rule netdev qvb in ip protocol udp numgen random mod 100 \< "$loss" drop
fi
file=/dev/shm/qvb-$size.bin
[ -f "$file" ] && [ "$(stat -c %s "$file")" -eq $((size * 1048576)) ] || head -c $((size * 1048576)) /dev/urandom > "$file"
echo "host: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); loss $loss %; $size MiB; max rate ${rate:-default}"
"$build/tests/bench_udp_transfer" --file "$file" --rounds "$rounds" --max-rate "$rate" --udt-dir "$udt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
