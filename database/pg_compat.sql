-- Functions the program's SQL and the operators' formulas use, as the local
-- file offers them: date parts of dates, stamps and date texts, getdate, len,
-- iif, round on double precision, and left/right on dates.

create or replace function year(date) returns integer language sql immutable
  as $$ select extract(year from $1)::integer $$;
create or replace function month(date) returns integer language sql immutable
  as $$ select extract(month from $1)::integer $$;
create or replace function day(date) returns integer language sql immutable
  as $$ select extract(day from $1)::integer $$;

create or replace function year(timestamp) returns integer language sql immutable
  as $$ select extract(year from $1)::integer $$;
create or replace function month(timestamp) returns integer language sql immutable
  as $$ select extract(month from $1)::integer $$;
create or replace function day(timestamp) returns integer language sql immutable
  as $$ select extract(day from $1)::integer $$;

-- A text that is not a calendar date gives null, as on the local file.
create or replace function korvan_text_date(text) returns date language plpgsql immutable as $$
begin
  if $1 is null or $1 !~ '^\s*\d{4}-\d{1,2}-\d{1,2}' then
    return null;
  end if;
  return to_date(substring($1 from '\d{4}-\d{1,2}-\d{1,2}'), 'YYYY-MM-DD');
exception when others then
  return null;
end $$;

create or replace function year(text) returns integer language sql immutable
  as $$ select extract(year from korvan_text_date($1))::integer $$;
create or replace function month(text) returns integer language sql immutable
  as $$ select extract(month from korvan_text_date($1))::integer $$;
create or replace function day(text) returns integer language sql immutable
  as $$ select extract(day from korvan_text_date($1))::integer $$;

create or replace function getdate() returns timestamp(0) language sql stable
  as $$ select localtimestamp(0) $$;

create or replace function len(text) returns integer language sql immutable
  as $$ select length(rtrim($1, ' ')) $$;

create or replace function iif(boolean, anycompatible, anycompatible) returns anycompatible language sql immutable
  as $$ select case when $1 then $2 else $3 end $$;

create or replace function round(double precision, integer) returns double precision language sql immutable
  as $$ select round($1::numeric, $2)::double precision $$;

create or replace function left(date, integer) returns text language sql immutable
  as $$ select left(to_char($1, 'YYYY-MM-DD'), $2) $$;
create or replace function right(date, integer) returns text language sql immutable
  as $$ select right(to_char($1, 'YYYY-MM-DD'), $2) $$;
create or replace function left(timestamp, integer) returns text language sql immutable
  as $$ select left(to_char($1, 'YYYY-MM-DD HH24:MI:SS'), $2) $$;
create or replace function right(timestamp, integer) returns text language sql immutable
  as $$ select right(to_char($1, 'YYYY-MM-DD HH24:MI:SS'), $2) $$;
