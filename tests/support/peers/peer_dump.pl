#!/usr/bin/perl
# Reads a dBASE III table with Perl XBase and prints every live record in the
# canonical form of peer_dump.py: <n>\t<FIELD>\t<hex of the value's bytes>.
# Usage: peer_dump.pl TABLE.DBF
use strict;
use warnings;
use XBase;

my $table = XBase->new($ARGV[0]) or die XBase->errstr;
my @names = $table->field_names;
my $n = 0;
for my $i (0 .. $table->last_record) {
    my ($deleted, @values) = $table->get_record($i);
    die $table->errstr unless defined $deleted;
    next if $deleted;
    $n++;
    for my $k (0 .. $#names) {
        my $name = $names[$k];
        my $type = $table->field_type($name);
        my $value = $values[$k];
        $value = '' unless defined $value;
        if ($type eq 'N' && $value ne '') {
            $value = sprintf('%.*f', $table->field_decimal($name), $value);
        } elsif ($type eq 'C') {
            $value =~ s/ +$//;
        }
        print "$n\t", uc($name), "\t", unpack('H*', $value), "\n";
    }
}
