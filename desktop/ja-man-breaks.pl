#!/usr/bin/perl
# Readies a Japanese manual page for groff, which breaks lines at spaces
# only: a break point (\:) goes between two Japanese characters wherever
# Japanese typesetting allows a line to break (never before a closing mark,
# a small kana or a prolonged sound mark, never after an opening mark), a
# text line that ends in Japanese before one that goes on in Japanese is
# joined to it without a space (\c), and the page is set ragged right
# without hyphenation, as groff cannot widen a line that has no spaces.
# usage: perl ja-man-breaks.pl < PAGE.in > PAGE
use strict;
use warnings;
use utf8;

binmode STDIN,  ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';

my $wide    = qr/[\x{3000}-\x{30FF}\x{3400}-\x{9FFF}\x{F900}-\x{FAFF}\x{FF00}-\x{FFEF}]/;
my $nostart = qr/[、。，．・：；？！ー）」』】〕］｝〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々]/;
my $noend   = qr/[（「『【〔［｛〈《]/;

sub breakable {
  my ($before, $after) = @_;
  return $before =~ $wide && $after =~ $wide && $before !~ $noend && $after !~ $nostart;
}

sub with_breaks {
  my ($text) = @_;
  $text =~ s/($wide)(?=($wide))/breakable($1, $2) ? "$1\\:" : $1/ge;
  return $text;
}

my @lines = <STDIN>;
chomp @lines;
for my $i (0 .. $#lines) {
  my $line = $lines[$i];
  my $text = $line !~ /^[.']/;
  $line = with_breaks($line) if $text;
  my $next = $i < $#lines ? $lines[$i + 1] : '';
  if ($text && $next !~ /^[.']/ && $lines[$i] =~ /($wide)$/) {
    my $last = $1;
    if ($next =~ /^($wide)/) {
      $line .= breakable($last, $1) ? '\\:\\c' : '\\c';
    }
  }
  print "$line\n";
  print ".ad l\n.nh\n" if $lines[$i] =~ /^\.TH /;
}
